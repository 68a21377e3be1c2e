// binquelm-cli to-quelm, to-bin and to-dump: every input kind to every form, the kind recognised
// or named, --base, and the refusals that write nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "elf_test_file.h"
#include "firmware_text_files.h"
#include "test_support.h"

namespace binquelm {
namespace {

using testing::Bytes;
using testing::CrLfLines;
using testing::RunCli;
using testing::TempDir;

constexpr std::uint64_t kFlash = 0x08000000;

// Sixteen counting bytes at 0x08000100 and two at 0x08000200 (image offsets 0x100 and 0x200 with
// --base 0x08000000), in each toolchain form.
const std::vector<std::string> kIntelHex = {
    ":020000040800F2", ":10010000000102030405060708090A0B0C0D0E0F77", ":02020000AABB97",
    ":0400000508000101ED", ":00000001FF"};
const std::vector<std::string> kSRecords = {"S00600004844521B",
                                            "S3150800010000010203040506070809"
                                            "0A0B0C0D0E0F69",
                                            "S30708000200AABB89", "S70508000101F0"};

Bytes ElfFile() {
    testing::ElfTestFile elf(false, false);
    elf.entry = 0x08000101;
    Bytes text = testing::Counting(16);
    elf.Put(0x100, text);
    elf.Put(0x200, {0xAA, 0xBB});
    elf.AddSegment(0x100, 16, 0x08000100, 0x08000100);
    elf.AddSegment(0x200, 2, 0x08000200, 0x08000200);
    elf.AddSection(".text", 0x08000100, 0x100, 16);
    elf.AddSection(".data", 0x08000200, 0x200, 2);
    return elf.Build();
}

// The image every form of the test's firmware makes: to-bin pads it to 512 KiB.
Bytes Image() {
    Bytes image(0x80000, 0xFF);
    const Bytes counting = testing::Counting(16);
    std::copy(counting.begin(), counting.end(), image.begin() + 0x100);
    image[0x200] = 0xAA;
    image[0x201] = 0xBB;
    return image;
}

struct Forms {
    explicit Forms(const TempDir& dir) {
        testing::WriteFile(dir / "fw.bin", Image());
        EXPECT_EQ(RunCli(dir, {"bin-to-quelm", dir / "fw.bin", dir / "fw.quelm"}).exit_code, 0);
        EXPECT_EQ(RunCli(dir, {"bin-to-dump", dir / "fw.bin", dir / "fw.dump"}).exit_code, 0);
        testing::WriteFile(dir / "fw.hex", CrLfLines(kIntelHex));
        testing::WriteFile(dir / "fw.s37", CrLfLines(kSRecords));
        testing::WriteFile(dir / "fw.elf", ElfFile());
    }
};

TEST(CliAnyInput, EveryKindToEveryFormWritesWhatTheExistingDirectionsWriteForItsImage) {
    TempDir dir;
    const Forms forms(dir);
    const Bytes expected[] = {testing::ReadBytes(dir / "fw.quelm"), Image(),
                              testing::ReadBytes(dir / "fw.dump")};
    const char* directions[] = {"to-quelm", "to-bin", "to-dump"};
    const struct {
        const char* file;
        const char* kind;
    } inputs[] = {{"fw.bin", "bin"},  {"fw.dump", "dump"}, {"fw.quelm", "quelm"},
                  {"fw.hex", "ihex"}, {"fw.s37", "srec"},  {"fw.elf", "elf"}};
    for (const auto& input : inputs) {
        const bool takes_base = std::string(input.kind) == "ihex" ||
                                std::string(input.kind) == "srec" ||
                                std::string(input.kind) == "elf";
        for (int form = 0; form < 3; ++form) {
            for (const bool named : {false, true}) {
                std::vector<std::string> args{directions[form]};
                if (named) args.insert(args.end(), {"--from", input.kind});
                if (takes_base) args.insert(args.end(), {"--base", "0x08000000"});
                args.insert(args.end(), {dir / input.file, dir / "out"});
                const auto result = RunCli(dir, args);
                const std::string what =
                    std::string(input.file) + " " + directions[form] + (named ? " --from" : "");
                EXPECT_EQ(result.exit_code, 0) << what << ": " << result.err;
                EXPECT_EQ(result.err, "") << what;
                EXPECT_EQ(testing::ReadBytes(dir / "out"), expected[form]) << what;
                std::filesystem::remove(dir / "out");
            }
        }
    }
}

TEST(CliAnyInput, VerboseSaysTheKindTakenFirst) {
    TempDir dir;
    const Forms forms(dir);
    const struct {
        const char* file;
        const char* kind;
    } cases[] = {{"fw.hex", "Intel HEX"},
                 {"fw.s37", "Motorola S-records"},
                 {"fw.elf", "an ELF file"},
                 {"fw.dump", "a hex dump"},
                 {"fw.bin", "a binary file"}};
    for (const auto& c : cases) {
        const std::string in = dir / c.file;
        std::vector<std::string> args{"--verbose", "to-quelm", in, dir / "out.hex"};
        if (std::string(c.file) != "fw.dump" && std::string(c.file) != "fw.bin")
            args.insert(args.begin() + 2, {"--base", "0x08000000"});
        const auto result = RunCli(dir, args);
        EXPECT_EQ(result.exit_code, 0) << result.err;
        EXPECT_TRUE(result.err.starts_with("binquelm-cli: reading " + in + " as " + c.kind + "\n"))
            << result.err;
    }
}

// A binary output is written at once after the read: the per cent shown is that of the text
// read, at each read from the file; the S-records and Intel HEX of 64 KiB, near 200 KB of text,
// give several.
TEST(CliAnyInput, ToBinShowsThePerCentOfAStrictTextRead) {
    TempDir dir;
    const Bytes code = testing::Counting(0x10000, 1);
    testing::WriteFile(dir / "big.s19", CrLfLines(testing::SRecords(0x08000000, code)));
    testing::WriteFile(dir / "big.hex", CrLfLines(testing::IntelHex(0x08000000, code)));
    for (const char* file : {"big.s19", "big.hex"}) {
        SCOPED_TRACE(file);
        const auto result = RunCli(
            dir, {"--verbose", "to-bin", "--base", "0x08000000", dir / file, dir / "out.bin"});
        EXPECT_EQ(result.exit_code, 0) << result.err;
        std::vector<std::string> lines;
        for (std::size_t from = 0, end; (end = result.err.find('\n', from)) != std::string::npos;
             from = end + 1)
            lines.push_back(result.err.substr(from, end - from));
        ASSERT_GE(lines.size(), 5u) << result.err;
        EXPECT_EQ(lines[1], "Подождите...");
        int last = 0;
        for (std::size_t i = 2; i + 1 < lines.size(); ++i) {
            ASSERT_TRUE(lines[i].starts_with("Выполнено ")) << lines[i];
            const int percent = std::stoi(lines[i].substr(std::string("Выполнено ").size()));
            EXPECT_GT(percent, last) << result.err;
            last = percent;
        }
        EXPECT_EQ(last, 100);
        EXPECT_EQ(lines.back(), "Готово!");
        Bytes image(0x80000, 0xFF);
        std::copy(code.begin(), code.end(), image.begin());
        EXPECT_TRUE(testing::ReadBytes(dir / "out.bin") == image);
    }
}

TEST(CliAnyInput, DataOutsideTheImageNamesTheBaseThatFits) {
    TempDir dir;
    const Forms forms(dir);
    for (const char* file : {"fw.hex", "fw.s37", "fw.elf"}) {
        const std::string in = dir / file;
        const auto result = RunCli(dir, {"to-bin", in, dir / "out.bin"});
        EXPECT_EQ(result.exit_code, 1);
        EXPECT_EQ(result.err, "binquelm-cli: " + in +
                                  ": data at 0x08000100 to 0x08000201 lies outside the 2 MiB "
                                  "image; --base 0x08000000 fits it, placing 0x08000100 at "
                                  "offset 0x100; nothing written\n");
        EXPECT_FALSE(std::filesystem::exists(dir / "out.bin"));
    }
    // The data span more than 2 MiB: no base fits.
    testing::WriteFile(dir / "wide.hex", CrLfLines({":0100000041BE", ":020000040030CA",
                                                    ":0100000042BD", ":00000001FF"}));
    const auto result = RunCli(dir, {"to-quelm", dir / "wide.hex", dir / "out.hex"});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err, "binquelm-cli: " + dir / "wide.hex" +
                              ": data at 0x00000000 to 0x00300000 spans more than the 2 MiB "
                              "image, so no --base fits; the ranges: 0x00000000 to 0x00000000, "
                              "0x00300000 to 0x00300000; nothing written\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "out.hex"));
}

TEST(CliAnyInput, FaultsAreListedWithFileAndLineAndNothingIsWritten) {
    TempDir dir;
    const struct {
        const char* name;
        std::vector<std::string> lines;
        std::vector<std::string> says;
    } cases[] = {
        {"sum.hex",
         {":0100000041BF", ":00000001FF"},
         {"line 1: the checksum is BF; the right one is BE", "not converted, nothing written\n"}},
        {"far.hex",
         {":0100000041BE", ":020000040030CA", ":0100000042BD", ":01000000"},
         {"line 4: the record is cut short",
          "line 4: the file ends here, without an end-of-file record (type 01)"}},
        {"sum.s19",
         {"S1040000417A", "S9030000FC"},
         {"line 1: the checksum is 7A; the right one is BA", "not converted, nothing written\n"}},
    };
    for (const auto& c : cases) {
        const std::string in = dir / c.name;
        testing::WriteFile(in, CrLfLines(c.lines));
        const auto result = RunCli(dir, {"to-quelm", in, dir / "out.hex"});
        EXPECT_EQ(result.exit_code, 1) << c.name;
        for (const auto& text : c.says) {
            EXPECT_NE(result.err.find("binquelm-cli: " + in + ": "), std::string::npos);
            EXPECT_NE(result.err.find(text), std::string::npos) << c.name << ": " << result.err;
        }
        // The forgiving reading is never offered for a file read strictly: it would write
        // another image than the one the file holds.
        EXPECT_EQ(result.err.find("--from quelm"), std::string::npos) << result.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "out.hex")) << c.name;
    }
    // An ELF whose tables lie past its end.
    Bytes elf = ElfFile();
    elf.resize(60);
    testing::WriteFile(dir / "cut.elf", elf);
    const auto result = RunCli(dir, {"to-bin", dir / "cut.elf", dir / "out.bin"});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_NE(result.err.find("binquelm-cli: " + dir / "cut.elf" + ": "), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "out.bin"));
}

TEST(CliAnyInput, UsageErrorsExitWithTwoAndCreateNothing) {
    TempDir dir;
    const Forms forms(dir);
    const struct {
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {{"to-quelm", "--from", "hex", dir / "fw.hex", dir / "out"}, "--from: hex not in"},
        {{"to-quelm", "--base", "0x8G", dir / "fw.hex", dir / "out"},
         "--base takes an address, hex with 0x (0x08000000) or decimal, not '0x8G'"},
        {{"to-quelm", "--base", "-1", dir / "fw.hex", dir / "out"}, "--base takes an address"},
        {{"to-bin", "--from", "dump", "--base", "16", dir / "fw.dump", dir / "out"},
         "--base applies to Intel HEX, S-records and ELF"},
        {{"to-quelm", "--base", "16", dir / "fw.dump", dir / "out"},
         "is read as a hex dump, which starts at offset 0"},
        {{"to-quelm", dir / "missing.hex", dir / "out"}, "no input file at"},
    };
    for (const auto& c : cases) {
        const auto result = RunCli(dir, c.args);
        EXPECT_EQ(result.exit_code, 2) << c.says << ": " << result.err;
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "out")) << c.says;
    }
}

// An ELF on a pipe is refused in cli_streams_test.cpp; standard input redirected from a file can
// be read at any offset, so an ELF reads from it.
TEST(CliAnyInput, StandardInputWorksForEveryKind) {
    TempDir dir;
    const Forms forms(dir);
    const Bytes quelm = testing::ReadBytes(dir / "fw.quelm");
    for (const char* file : {"fw.hex", "fw.s37", "fw.bin", "fw.dump", "fw.quelm"}) {
        const bool takes_base = std::string(file) == "fw.hex" || std::string(file) == "fw.s37";
        std::vector<std::string> args{"to-quelm", "-", dir / "out.hex"};
        if (takes_base) args.insert(args.begin() + 1, {"--base", "0x08000000"});
        const auto result = RunCli(dir, args, dir / file);
        EXPECT_EQ(result.exit_code, 0) << file << ": " << result.err;
        EXPECT_EQ(testing::ReadBytes(dir / "out.hex"), quelm) << file;
    }
    const auto result =
        RunCli(dir, {"to-quelm", "--base", "0x08000000", "-", dir / "out.hex"}, dir / "fw.elf");
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(testing::ReadBytes(dir / "out.hex"), quelm);
}

TEST(CliAnyInput, TextNoReaderTakesIsRefusedUnlessReadAsBinary) {
    TempDir dir;
    const std::string page = dir / "page.hex";
    testing::WriteFile(page, "<!DOCTYPE html>\n<html><body>:10000000</body></html>\n");
    auto result = RunCli(dir, {"to-quelm", page, dir / "out.hex"});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err, "binquelm-cli: " + page +
                              ": seems to be an HTML page, which no reader takes; nothing written "
                              "(--from bin converts its bytes as they are)\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "out.hex"));
    result = RunCli(dir, {"to-quelm", "--from", "bin", page, dir / "out.hex"});
    EXPECT_EQ(result.exit_code, 0) << result.err;
}

TEST(CliAnyInput, StrictAndTheOutputNamingTheInputAsForTheExistingDirections) {
    TempDir dir;
    // A dump line without its end-of-line bytes: the check finds it; a quelm side has no end.
    testing::WriteFile(dir / "in.quelm", CrLfLines({":0100000041BE"}));
    const std::string in = dir / "in.quelm";
    auto result = RunCli(dir, {"to-dump", "--from", "quelm", in, dir / "out.txt"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.err, "binquelm-cli: warning: " + in +
                              " has no end-of-file record; binquelm-cli check " + in +
                              " lists them\n");
    result = RunCli(dir, {"to-dump", "--strict", "--from", "quelm", in, dir / "out2.txt"});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_NE(result.err.find("not converted (--strict), nothing written"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "out2.txt"));

    const Forms forms(dir);
    for (const char* file : {"fw.hex", "fw.elf", "fw.bin"}) {
        result =
            RunCli(dir, {"to-quelm", "--base", std::string(file) == "fw.bin" ? "" : "0x08000000",
                         dir / file, dir / file});
        if (std::string(file) == "fw.bin")
            result = RunCli(dir, {"to-dump", dir / file, dir / file});
        EXPECT_EQ(result.exit_code, 1) << file << ": " << result.err;
        EXPECT_NE(result.err.find("the file is in use"), std::string::npos) << result.err;
    }
    EXPECT_EQ(testing::ReadBytes(dir / "fw.elf"), ElfFile());
}

}  // namespace
}  // namespace binquelm
