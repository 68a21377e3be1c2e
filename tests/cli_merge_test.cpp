// binquelm-cli merge: a bootloader, an application and a configuration block laid into one image
// with a fill and a CRC, the map that says where each range came from, and a refusal for each way
// a merge can be asked wrongly.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "firmware_text_files.h"
#include "test_support.h"

namespace binquelm {
namespace {

using testing::Bytes;
using testing::CrLfLines;
using testing::IntelRecord;
using testing::RunCli;
using testing::TempDir;

// bytes at address, 16 a record, with a start address when one is given.
std::string IntelHex(std::uint32_t address, const Bytes& bytes,
                     std::optional<std::uint32_t> start = std::nullopt) {
    std::vector<std::string> lines{IntelRecord(
        4, 0,
        {static_cast<std::uint8_t>(address >> 24), static_cast<std::uint8_t>(address >> 16)})};
    for (std::size_t at = 0; at < bytes.size(); at += 16) {
        lines.push_back(IntelRecord(
            0, static_cast<std::uint16_t>(address + at),
            Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                  bytes.begin() + static_cast<std::ptrdiff_t>(std::min(at + 16, bytes.size())))));
    }
    if (start) {
        lines.push_back(IntelRecord(
            5, 0,
            {static_cast<std::uint8_t>(*start >> 24), static_cast<std::uint8_t>(*start >> 16),
             static_cast<std::uint8_t>(*start >> 8), static_cast<std::uint8_t>(*start)}));
    }
    lines.push_back(IntelRecord(1, 0, {}));
    return CrLfLines(lines);
}

struct Parts {
    explicit Parts(const TempDir& dir) {
        testing::WriteFile(dir / "boot.hex",
                           IntelHex(0x08000000, testing::Counting(512, 1), 0x08000101));
        testing::WriteFile(dir / "app.hex", IntelHex(0x08004000, testing::Counting(1024, 7)));
        testing::WriteFile(dir / "config.bin", testing::Counting(64, 0x40));
    }
};

std::uint32_t Crc32(const Bytes& bytes) {
    return static_cast<std::uint32_t>(crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
}

TEST(CliMerge, LaysFillsAndChecksumsAndTheMapSaysWhereEachRangeCameFrom) {
    TempDir dir;
    const Parts parts(dir);
    const auto result = RunCli(
        dir, {"merge", "--base", "0x08000000", "--fill", "0xFF:0x08000000..0x08020000", "--crc",
              "CRC-32/ISO-HDLC:0x08000000..0x0801FFFC@0x0801FFFC", "--map", "--to", "bin",
              dir / "boot.hex", dir / "app.hex", dir / "config.bin@0x0801F000", dir / "out.bin"});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.err, "");
    Bytes image(0x20000, 0xFF);
    const Bytes boot = testing::Counting(512, 1), app = testing::Counting(1024, 7),
                config = testing::Counting(64, 0x40);
    std::copy(boot.begin(), boot.end(), image.begin());
    std::copy(app.begin(), app.end(), image.begin() + 0x4000);
    std::copy(config.begin(), config.end(), image.begin() + 0x1F000);
    const std::uint32_t crc = Crc32(Bytes(image.begin(), image.end() - 4));
    for (int i = 0; i < 4; ++i)
        image[0x1FFFC + i] = static_cast<std::uint8_t>(crc >> (8 * i));
    EXPECT_EQ(testing::ReadBytes(dir / "out.bin"), image);
    char value[16];
    std::snprintf(value, sizeof value, "0x%08X", crc);
    EXPECT_EQ(result.out, "map of " + dir / "out.bin" +
                              " (a binary file, --base 0x08000000):\n"
                              "  0x08000000 to 0x080001FF  " +
                              dir / "boot.hex" +
                              ", lines 2 to 33\n"
                              "  0x08000200 to 0x08003FFF  fill 0xFF\n"
                              "  0x08004000 to 0x080043FF  " +
                              dir / "app.hex" +
                              ", lines 2 to 65\n"
                              "  0x08004400 to 0x0801EFFF  fill 0xFF\n"
                              "  0x0801F000 to 0x0801F03F  " +
                              dir / "config.bin@0x0801F000" +
                              ", offsets 0x0 to 0x3F\n"
                              "  0x0801F040 to 0x0801FFFB  fill 0xFF\n"
                              "  0x0801FFFC to 0x0801FFFF  CRC-32/ISO-HDLC = " +
                              value +
                              " of 0x08000000 to 0x0801FFFB\n"
                              "start address: 0x08000101 (" +
                              dir / "boot.hex" + ")\n");
    // --dry-run prints the map and writes nothing.
    std::filesystem::remove(dir / "out.bin");
    const auto dry = RunCli(dir, {"merge", "--base", "0x08000000", "--dry-run", dir / "boot.hex",
                                  dir / "app.hex", dir / "out.bin"});
    EXPECT_EQ(dry.exit_code, 0) << dry.err;
    EXPECT_NE(dry.out.find("0x08004000 to 0x080043FF"), std::string::npos) << dry.out;
    EXPECT_FALSE(std::filesystem::exists(dir / "out.bin"));
}

// The map names the lines of Quelm hex and of a hex dump, recognised or named with --kind (read
// then as quelm-to-bin and dump-to-bin read them), at @ADDRESS or moved with @+OFFSET.
TEST(CliMerge, TheMapNamesTheLinesOfEveryTextHoweverItsKindIsChosen) {
    TempDir dir;
    const Parts parts(dir);
    testing::WriteFile(dir / "image.bin", testing::Counting(64, 3));
    ASSERT_EQ(RunCli(dir, {"bin-to-quelm", dir / "image.bin", dir / "q.hex"}).exit_code, 0);
    ASSERT_EQ(RunCli(dir, {"bin-to-dump", dir / "image.bin", dir / "d.txt"}).exit_code, 0);
    const std::string quelm = dir / "q.hex", dump = dir / "d.txt";
    const struct {
        std::string input;
        const char* kind;  // --kind INPUT=KIND, or none
        std::string line;
    } cases[] = {
        {quelm + "@0x08001000", nullptr,
         "0x08001000 to 0x0800103F  " + quelm + "@0x08001000, lines 2 to 5"},
        {quelm + "@0x08001000", "quelm",
         "0x08001000 to 0x0800103F  " + quelm + "@0x08001000, lines 2 to 5"},
        {quelm + "@+0x1000", "quelm",
         "0x08001000 to 0x0800103F  " + quelm + "@+0x1000, lines 2 to 5"},
        {dump + "@0x08001000", nullptr,
         "0x08001000 to 0x0800103F  " + dump + "@0x08001000, lines 1 to 4"},
        {dump + "@0x08001000", "dump",
         "0x08001000 to 0x0800103F  " + dump + "@0x08001000, lines 1 to 4"},
        {dump + "@+0x1000", "dump", "0x08001000 to 0x0800103F  " + dump + "@+0x1000, lines 1 to 4"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"merge", "--base", "0x08000000", "--dry-run"};
        if (c.kind != nullptr) args.insert(args.end(), {"--kind", c.input + "=" + c.kind});
        args.insert(args.end(), {dir / "boot.hex", c.input, dir / "out.hex"});
        const auto result = RunCli(dir, args);
        EXPECT_EQ(result.exit_code, 0) << c.input << ": " << result.err;
        EXPECT_NE(result.out.find("\n  " + c.line + "\n"), std::string::npos)
            << c.input << " " << (c.kind ? c.kind : "") << ":\n"
            << result.out;
    }
    // Where it meets another input, a line of it is named.
    const auto result = RunCli(dir, {"merge", "--base", "0x08000000", "--kind", quelm + "=quelm",
                                     dir / "boot.hex", quelm, dir / "out.hex"});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_NE(result.err.find(quelm + " (lines 2 to 5) both store 0x08000000 to 0x0800003F"),
              std::string::npos)
        << result.err;
}

TEST(CliMerge, TheOverlapPolicyDecidesAndTheMapSaysHow) {
    TempDir dir;
    const Parts parts(dir);
    // The application moved down onto the bootloader's second half.
    const std::string boot = dir / "boot.hex", app = dir / "app.hex@-0x3F00";
    const std::string both = dir / "boot.hex and " + dir / "app.hex@-0x3F00";
    const struct {
        const char* policy;
        int exit_code;
        std::string says;
        std::uint8_t at_0x100;
    } cases[] = {
        {"error", 1,
         "binquelm-cli: merge: " + boot + " (lines 18 to 33) and " + app +
             " (lines 2 to 17) both store 0x08000100 to 0x080001FF (256 bytes, 256 of them "
             "different; --overlap same, later or earlier decides); nothing written\n",
         0},
        {"same", 1, "(256 bytes, 256 of them different; --overlap later or earlier decides)", 0},
        {"later", 0,
         "overlap 0x08000100 to 0x080001FF (256 bytes, 256 of them different): " + app +
             " kept over " + boot + " (--overlap later)",
         7},
        {"earlier", 0,
         "overlap 0x08000100 to 0x080001FF (256 bytes, 256 of them different): " + boot +
             " kept over " + app + " (--overlap earlier)",
         1},
    };
    for (const auto& c : cases) {
        const auto result = RunCli(dir, {"merge", "--base", "0x08000000", "--overlap", c.policy,
                                         "--map", "--to", "bin", boot, app, dir / "out.bin"});
        EXPECT_EQ(result.exit_code, c.exit_code) << c.policy << ": " << result.err;
        EXPECT_NE((result.out + result.err).find(c.says), std::string::npos)
            << c.policy << ": " << result.out << result.err;
        if (c.exit_code == 0) {
            EXPECT_EQ(testing::ReadBytes(dir / "out.bin")[0x100], c.at_0x100) << c.policy;
        } else {
            EXPECT_FALSE(std::filesystem::exists(dir / "out.bin")) << c.policy;
        }
        std::filesystem::remove(dir / "out.bin");
    }
    // The same bytes twice are fine under "same".
    testing::WriteFile(dir / "again.hex", IntelHex(0x08000100, testing::Counting(16, 0x01)));
    const auto same = RunCli(dir, {"merge", "--base", "0x08000000", "--overlap", "same", boot,
                                   dir / "again.hex", dir / "out.hex"});
    EXPECT_EQ(same.exit_code, 0) << same.err;
    static_cast<void>(both);
}

TEST(CliMerge, RefusesWhatCannotBeMadeAsAsked) {
    TempDir dir;
    const Parts parts(dir);
    const std::string boot = dir / "boot.hex", app = dir / "app.hex", config = dir / "config.bin";
    testing::WriteFile(dir / "far.hex", IntelHex(0x08400000, {1, 2, 3}));
    testing::WriteFile(dir / "zeros.bin", Bytes(32, 0));
    testing::WriteFile(dir / "other-start.hex", IntelHex(0x08010000, {1}, 0x08010001));
    const struct {
        const char* name;
        std::vector<std::string> args;
        int exit_code;
        std::string says;
    } cases[] = {
        {"a gap in a CRC's range",
         {"--crc", "CRC-32:0x08000000..0x08001000@0x08001000", boot},
         1,
         "CRC-32:0x08000000..0x08001000@0x08001000: 0x08000200 in its range holds no byte from "
         "an input or --fill, and a flash's erased bytes are not always 0xFF: --fill "
         "0xFF:0x08000000..0x08001000 fills the gaps"},
        {"the CRC inside its range",
         {"--fill", "0xFF:0x08000000..0x08001000", "--crc",
          "CRC-32:0x08000000..0x08001000@0x08000FFC", boot},
         1,
         ": its own bytes at 0x08000FFC to 0x08000FFF lie inside the range it covers, 0x08000000 "
         "to 0x08000FFF"},
        {"a CRC on data",
         {"--crc", "CRC-32:0x08000000..0x08000100@0x08000100", boot},
         1,
         ": 0x08000100 to 0x08000103, where it goes, holds data from " + boot +
             " (line 18), not erased bytes"},
        {"STM32 over a range not of whole words",
         {"--crc", "STM32:0x08000000..0x08000007@0x08000200", boot},
         1,
         "STM32 takes whole 4-byte words: 0x08000000 to 0x08000006 holds 7 bytes"},
        {"an unknown algorithm",
         {"--crc", "CRC-99:0x08000000..0x08000010@0x08000200", boot},
         1,
         "unknown checksum \"CRC-99\""},
        {"a range whose end is before its start",
         {"--crop", "0x08001000..0x08000000", boot},
         2,
         "binquelm-cli: --crop 0x08001000..0x08000000: END is not after START: the range would "
         "hold no byte (see binquelm-cli merge --help)"},
        {"a binary without an address",
         {boot, dir / "zeros.bin"},
         1,
         dir / "zeros.bin" + ": a binary file holds no address: write " + dir / "zeros.bin" +
             "@ADDRESS, the address of its first byte"},
        {"text of no kind without an address",
         {boot, config},
         1,
         config +
             ": seems to be text that is neither Quelm hex nor a hex dump, which no reader "
             "takes; its bytes as they are go where an address puts them (" +
             config + "@ADDRESS)"},
        {"an address for a file that carries its own",
         {app + "@0x08004000"},
         1,
         "Intel HEX carries its own addresses: move it with @+OFFSET or @-OFFSET, not "
         "@ADDRESS"},
        {"an input outside the image",
         {boot, dir / "far.hex"},
         1,
         "the merged data at 0x08000000 to 0x08400002 spans more than the 2 MiB image, so no "
         "--base fits"},
        {"a missing input", {boot, dir / "missing.hex"}, 1, dir / "missing.hex" + ": no such file"},
        {"an unknown overlap policy",
         {"--overlap", "first", boot},
         2,
         "--overlap first: the overlap policy is error, same, later or earlier"},
        {"no output", {}, 2, "merge needs at least one INPUT and the OUTPUT"},
        // A record size that fits an S-record, but not the S3 records the addresses need.
        {"a record size the addresses' records cannot hold",
         {"--to", "srec", "--record-size", "252", boot},
         1,
         "binquelm-cli: merge: the image as S-records: an S3 record holds 1 to 250 data bytes, "
         "not 252; nothing written\n"},
        {"the same in a dry run",
         {"--to", "srec", "--record-size", "251", "--dry-run", boot},
         1,
         "an S3 record holds 1 to 250 data bytes, not 251; nothing written"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"merge", "--base", "0x08000000"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        if (!c.args.empty()) args.push_back(dir / "out.hex");
        const auto result = RunCli(dir, args);
        EXPECT_EQ(result.exit_code, c.exit_code) << c.name << ": " << result.err;
        EXPECT_NE(result.err.find(c.says), std::string::npos) << c.name << ": " << result.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "out.hex")) << c.name;
    }
    // Two start addresses: the first is kept, with a warning.
    const auto result = RunCli(dir, {"merge", "--base", "0x08000000", "--map", boot,
                                     dir / "other-start.hex", dir / "out.hex"});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.err, "binquelm-cli: warning: " + dir / "other-start.hex" +
                              " gives the start address 0x08010001, " + boot +
                              " 0x08000101: the first is kept (--start names another)\n");
    EXPECT_NE(result.out.find("start address: 0x08000101 (" + boot + ")"), std::string::npos);
}

// The same job as a recipe, with paths relative to its folder, and as options: the same bytes.
// Options given beside the recipe override it; its faults name its line.
TEST(CliMerge, ARecipeAndTheOptionsMakeTheSameImage) {
    TempDir dir;
    const Parts parts(dir);
    const std::string recipe =
        "base = 0x08000000\n"
        "to = \"quelm\"\n"
        "output = \"recipe.hex\"\n"
        "overlap = \"error\"\n"
        "[[input]]\n"
        "file = \"boot.hex\"\n"
        "[[input]]\n"
        "file = \"app.hex\"\n"
        "[[input]]\n"
        "file = \"config.bin\"\n"
        "at = 0x0801F000\n"
        "[fill]\n"
        "byte = 0xFF\n"
        "range = \"0x08000000..0x08020000\"\n"
        "[[crc]]\n"
        "algorithm = \"CRC-32/ISO-HDLC\"\n"
        "range = \"0x08000000..0x0801FFFC\"\n"
        "at = 0x0801FFFC\n"
        "order = \"le\"\n";
    testing::WriteFile(dir / "factory.toml", recipe);
    auto result = RunCli(dir, {"merge", "--recipe", dir / "factory.toml"});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    result =
        RunCli(dir, {"merge", "--base", "0x08000000", "--fill", "0xFF:0x08000000..0x08020000",
                     "--crc", "CRC-32/ISO-HDLC:0x08000000..0x0801FFFC@0x0801FFFC", dir / "boot.hex",
                     dir / "app.hex", dir / "config.bin@0x0801F000", dir / "options.hex"});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(testing::ReadBytes(dir / "recipe.hex"), testing::ReadBytes(dir / "options.hex"));
    // An option beside the recipe wins over it.
    result = RunCli(dir, {"merge", "--recipe", dir / "factory.toml", "--to", "bin", dir / "o.bin"});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(testing::ReadBytes(dir / "o.bin").size(), 0x20000u);

    const struct {
        const char* name;
        std::string replace, by;
        std::string says;
    } faults[] = {
        {"an unknown key", "overlap = \"error\"", "overlaps = \"error\"",
         "factory-bad.toml:4: unknown key \"overlaps\""},
        {"a wrong type", "base = 0x08000000", "base = \"0x08000000\"",
         "factory-bad.toml:1: base is a string; it must be an integer: 0x08000000"},
        {"a missing file", "file = \"app.hex\"", "file = \"app2.hex\"",
         "factory-bad.toml:8: input.file \"app2.hex\": no such file"},
    };
    for (const auto& fault : faults) {
        std::string bad = recipe;
        bad.replace(bad.find(fault.replace), fault.replace.size(), fault.by);
        testing::WriteFile(dir / "factory-bad.toml", bad);
        result = RunCli(dir, {"merge", "--recipe", dir / "factory-bad.toml"});
        EXPECT_EQ(result.exit_code, 2) << fault.name;
        EXPECT_NE(result.err.find(fault.says), std::string::npos)
            << fault.name << ": " << result.err;
    }
}

}  // namespace
}  // namespace binquelm
