// Runs the built binquelm-cli as a script would.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "test_support.h"

namespace binquelm {
namespace {

using testing::RunCli;
using testing::TempDir;

// The line a text-to-binary conversion adds to standard error when a check of its input finds
// something; none for an empty summary.
std::string WarningLine(const std::string& input, const std::string& summary) {
    if (summary.empty()) return "";
    return "binquelm-cli: warning: " + input + ": " + summary + "; binquelm-cli check " + input +
           " lists them\n";
}

const std::string kSixteenBytesHex = testing::CrLfLines(
    {":020000040000FA", ":10000000000102030405060708090A0B0C0D0E0F78", ":00000001FF"});

TEST(Cli, ConvertsToQuelmHexSilentlyByNameAndByNumber) {
    TempDir dir;
    testing::WriteFile(dir / "in.bin", testing::Counting(16));
    for (const char* direction : {"bin-to-quelm", "2"}) {
        const auto result = RunCli(dir, {direction, dir / "in.bin", dir / "out.hex"});
        EXPECT_EQ(result.exit_code, 0) << result.err;
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(testing::ReadText(dir / "out.hex"), kSixteenBytesHex);
    }
}

TEST(Cli, VerbosePrintsEveryStatusTextInOrder) {
    TempDir dir;
    testing::WriteFile(dir / "in.bin", testing::Bytes(3 * 65536, 0x00));
    const auto result = RunCli(dir, {"--verbose", "bin-to-quelm", dir / "in.bin", dir / "out.hex"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.err, "Выполнено 33 %\nВыполнено 66 %\nВыполнено 100 %\nГотово!\n");
}

TEST(Cli, OptionsReachTheQuelmHexWriter) {
    TempDir dir;
    testing::Bytes input{0x41};
    input.resize(16, 0xFF);
    input.push_back(0x42);
    input.resize(40, 0xFF);
    testing::WriteFile(dir / "in.bin", input);
    struct Case {
        std::vector<std::string> flags;
        std::vector<std::string> lines;
    };
    const std::string line0 = ":1000000041" + std::string(30, 'F') + "BE";
    const Case cases[] = {
        {{}, {":020000040000FA", line0, ":0100100042AD", ":00000001FF"}},
        {{"--omit-line-ff"}, {":020000040000FA", ":0100000041BE", ":0100100042AD", ":00000001FF"}},
        {{"--keep-segment-ff"},
         {":020000040000FA", line0, ":1000100042" + std::string(30, 'F') + "AD",
          ":08002000FFFFFFFFFFFFFFFFE0", ":00000001FF"}},
    };
    for (const auto& c : cases) {
        auto args = c.flags;
        args.insert(args.end(), {"bin-to-quelm", dir / "in.bin", dir / "out.hex"});
        const auto result = RunCli(dir, args);
        EXPECT_EQ(result.exit_code, 0) << result.err;
        EXPECT_EQ(testing::ReadText(dir / "out.hex"), testing::CrLfLines(c.lines));
    }
}

TEST(Cli, FailureExitsWithOneAndTheErrorBoxText) {
    TempDir dir;
    testing::WriteFile(dir / "in.bin", "A");
    auto result = RunCli(dir, {"bin-to-quelm", dir / "in.bin", dir / "in.bin"});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err, "binquelm-cli: cannot create " + dir / "in.bin" +
                              ": I/O error 32. (the file is in use: it is the input, or another "
                              "program has it open)\n");
    EXPECT_EQ(testing::ReadText(dir / "in.bin"), "A");

    result = RunCli(dir, {"bin-to-quelm", dir / "in.bin", dir / "none/out.hex"});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err, "binquelm-cli: cannot create " + dir / "none/out.hex" +
                              ": Invalid filename. (no such folder, or not a valid file name)\n");

#if !defined(_WIN32)  // no device that is always full on Windows
    result = RunCli(dir, {"--verbose", "bin-to-quelm", dir / "in.bin", "/dev/full"});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err,
              "Выполнено 100 %\nГотово!\nbinquelm-cli: cannot write /dev/full: I/O error 112. "
              "(the disk is full)\n");
#endif
}

TEST(Cli, UsageErrorsAndDroppedJobsExitWithTwoAndCreateNothing) {
    TempDir dir;
    testing::WriteFile(dir / "in.bin", "A");
    std::filesystem::create_directory(dir / "folder");
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"bin-to-quelm", dir / "in.bin"},
        {"sideways", dir / "in.bin", dir / "out"},
        {"7", dir / "in.bin", dir / "out"},
        {"--no-such-flag", "bin-to-quelm", dir / "in.bin", dir / "out"},
        {"bin-to-quelm", dir / "missing.bin", dir / "out"},
        {"bin-to-quelm", dir / "folder", dir / "out"},
        {"bin-to-quelm", "", dir / "out"},
        {"bin-to-quelm", dir / "in.bin", ""},
        {"help"},
        {"HELP", dir / "in.bin", dir / "out"},
    };
    for (const auto& args : cases) {
        const auto result = RunCli(dir, args);
        EXPECT_EQ(result.exit_code, 2) << (args.empty() ? "" : args[0]) << ": " << result.err;
        EXPECT_NE(result.err, "");
        EXPECT_FALSE(std::filesystem::exists(dir / "out"));
    }
}

// The worked examples of every direction, by name and by number.
TEST(Cli, ConvertsEveryDirection) {
    const testing::Bytes example{'H', 'e', 'l', 'l', 'o',  ',',  ' ',  'w', 'o',
                                 'r', 'l', 'd', '!', 0x00, 0x01, 0x02, 'A', 'B',
                                 'C', 'D', 'E', 'F', 'G',  'H',  'I',  'J'};
    const std::string dump = testing::CrLfLines(
        {"000000:  48 65 6C 6C 6F 2C 20 77-6F 72 6C 64 21 00 01 02   Hello, world!...",
         "000010:  41 42 43 44 45 46 47 48-49 4A " + std::string(18, ' ') + "  ABCDEFGHIJ"});
    testing::Bytes dump_read_back = example;
    dump_read_back.insert(dump_read_back.end(), {0xAB, 0xCD, 0xEF, 0x00, 0x00, 0x00});
    testing::Bytes image = testing::Counting(16);
    image.resize(0x80000, 0xFF);
    // The short last dump line reads back with bytes added, which the conversion warns of.
    const struct {
        std::vector<const char*> directions;
        std::string input;
        std::string output;
        std::string warning;
    } cases[] = {
        {{"bin-to-dump", "0"}, std::string(example.begin(), example.end()), dump, ""},
        {{"dump-to-bin", "1"},
         dump,
         std::string(dump_read_back.begin(), dump_read_back.end()),
         "1 line holds fewer than 16 bytes, but the read takes 16 (at line 2)"},
        {{"quelm-to-bin", "3"}, kSixteenBytesHex, std::string(image.begin(), image.end()), ""},
    };
    for (const auto& c : cases) {
        for (const char* direction : c.directions) {
            TempDir dir;
            testing::WriteFile(dir / "in", c.input);
            const auto result = RunCli(dir, {direction, dir / "in", dir / "out"});
            EXPECT_EQ(result.exit_code, 0) << direction << ": " << result.err;
            EXPECT_EQ(result.err, WarningLine(dir / "in", c.warning));
            EXPECT_TRUE(testing::ReadText(dir / "out") == c.output) << direction;
        }
    }
}

TEST(Cli, VerbosePrintsTheStatusTextsOfEveryDirection) {
    std::vector<std::string> quelm_lines(25, ":0100000041BE");
    // 6400 dump lines, 64 to each per cent: every text once, as the window shows them in turn.
    std::string per_cents = "Подождите...\n";
    for (int percent = 0; percent <= 100; ++percent)
        per_cents += "Выполнено " + std::to_string(percent) + " %\n";
    const struct {
        const char* direction;
        std::string input;
        std::string texts;
    } cases[] = {
        {"bin-to-dump", std::string(40, 'x'),
         "Подождите...\nВыполнено 40 %\nВыполнено 80 %\nГотово!\n"},
        {"dump-to-bin", testing::CrLfLines({"000000: 41", "000010: 42"}),
         "Подождите...\nОбработано 1 строк\nОбработано 2 строк\n"},
        {"quelm-to-bin", testing::CrLfLines(quelm_lines),
         "Подождите...\nОбработано 10 строк\nОбработано 20 строк\nГотово!\n"},
        {"bin-to-dump", std::string(100 * 1024, 'x'), per_cents + "Готово!\n"},
    };
    // The dump's lines are short and the records overwrite each other: after the status texts
    // comes the warning.
    const char* warnings[] = {
        "",
        "2 lines hold fewer than 16 bytes, but the read takes 16 from each (first at line 1)",
        "24 lines overwrite bytes earlier lines stored (first at line 2), and 1 more place of 1 "
        "other kind",
        "",
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        TempDir dir;
        testing::WriteFile(dir / "in", c.input);
        const auto result = RunCli(dir, {"--verbose", c.direction, dir / "in", dir / "out"});
        EXPECT_EQ(result.exit_code, 0) << c.direction;
        EXPECT_EQ(result.err, c.texts + WarningLine(dir / "in", warnings[i])) << c.direction;
    }
}

TEST(Cli, EveryDirectionRefusesAnOutputNamingTheInput) {
    for (const char* direction : {"bin-to-dump", "dump-to-bin", "bin-to-quelm", "quelm-to-bin"}) {
        TempDir dir;
        testing::WriteFile(dir / "in", "000000: 41\r\n");
        const auto result = RunCli(dir, {direction, dir / "in", dir / "in"});
        EXPECT_EQ(result.exit_code, 1) << direction;
        EXPECT_NE(result.err.find(": I/O error 32. (the file is in use"), std::string::npos)
            << direction << ": " << result.err;
        EXPECT_EQ(testing::ReadText(dir / "in"), "000000: 41\r\n") << direction;
    }
}

TEST(Cli, ReadersRefuseDataOutsideTheImageAndLeaveTheOutputEmpty) {
    const struct {
        const char* direction;
        std::string input;
        std::string err;
    } cases[] = {
        {"quelm-to-bin", testing::CrLfLines({":020000040020DA", ":0100000041BE"}),
         "Подождите...\nbinquelm-cli: IN: Line 2 puts a byte at 0x200000, outside the 2 MiB "
         "image (0x0 to 0x1FFFFF); the output was left empty.\n"},
        {"dump-to-bin", testing::CrLfLines({"000000: 41", "200000: 41"}),
         "Подождите...\nОбработано 1 строк\nbinquelm-cli: IN: Line 2 puts data at 0x200000 to "
         "0x20000F, outside the 2 MiB image (0x0 to 0x1FFFFF); the output was left empty.\n"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        testing::WriteFile(dir / "in", c.input);
        const auto result = RunCli(dir, {"--verbose", c.direction, dir / "in", dir / "out"});
        EXPECT_EQ(result.exit_code, 1) << c.direction;
        std::string expected = c.err;
        expected.replace(expected.find("IN"), 2, dir / "in");
        EXPECT_EQ(result.err, expected);
        EXPECT_EQ(testing::ReadText(dir / "out"), "") << c.direction;
    }
}

TEST(Cli, HelpAndVersion) {
    TempDir dir;
    auto result = RunCli(dir, {"--help"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_NE(result.out.find("DIRECTION"), std::string::npos);
    EXPECT_NE(result.out.find("--omit-line-ff"), std::string::npos);
    for (const char* part :
         {"Exit status:", "  2  usage error",
          "Examples:", "binquelm-cli bin-to-quelm firmware.bin firmware.hex", "standard input",
          "binquelm-cli to-quelm|to-bin|to-dump|to-srec [--from KIND] [--base ADDR] INPUT OUTPUT",
          "binquelm-cli merge --recipe FILE.toml"})
        EXPECT_NE(result.out.find(part), std::string::npos) << part;
    result = RunCli(dir, {"--version"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out.rfind("binquelm-cli ", 0), 0u);
}

}  // namespace
}  // namespace binquelm
