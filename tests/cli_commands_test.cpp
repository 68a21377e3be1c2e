// binquelm-cli check, info and compare, and the check made during a text-to-binary conversion.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "test_support.h"

namespace binquelm {
namespace {

using testing::CrLfLines;
using testing::RunCli;
using testing::TempDir;

// Bit by bit, as the IEEE polynomial defines it: nothing shared with the program's own.
std::uint32_t ReferenceCrc32(const testing::Bytes& bytes) {
    std::uint32_t crc = 0xFFFFFFFF;
    for (std::uint8_t byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

std::string CrcText(std::uint32_t crc) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", crc);
    return text;
}

const std::vector<std::string> kTypeFiveFile = {":020000040000FA",
                                                ":10000000000102030405060708090A0B0C0D0E0F78",
                                                ":0400000508000131BD", ":00000001FF"};

TEST(CliCheck, ExitsWithZeroOnlyWhenNothingIsListed) {
    TempDir dir;
    testing::WriteFile(dir / "good.hex",
                       CrLfLines({":020000040000FA", ":0100000041BE", ":00000001FF"}));
    testing::WriteFile(dir / "start.hex", CrLfLines(kTypeFiveFile));
    auto result = RunCli(dir, {"check", dir / "good.hex"});
    EXPECT_EQ(result.exit_code, 0) << result.out;
    EXPECT_EQ(result.out, dir / "good.hex" +
                              ": Quelm hex, 3 lines: nothing to list; a strict reader "
                              "takes what the conversion takes\n");

    // Quelm hex without data (an erased image, as bin-to-quelm writes it) converts to 0xFF bytes
    // alone, which is right, but to-bin refuses it: said.
    const struct {
        const char* file;
        std::vector<std::string> lines;
        const char* kind;
    } empty_texts[] = {
        {"end.hex", {":00000001FF"}, "Quelm hex, 1 line"},
        {"address.hex", {":020000040000FA", ":00000001FF"}, "Quelm hex, 2 lines"},
    };
    for (const auto& c : empty_texts) {
        testing::WriteFile(dir / c.file, CrLfLines(c.lines));
        result = RunCli(dir, {"check", dir / c.file});
        EXPECT_EQ(result.exit_code, 0) << result.out;
        EXPECT_EQ(result.out, dir / c.file + ": " + c.kind +
                                  ": nothing to list; it holds no data, so the conversion writes "
                                  "0xFF bytes alone (to-bin refuses a file without data)\n");
    }

    // A record of type 05 makes it standard Intel HEX, which to-quelm converts; read as Quelm
    // hex, as quelm-to-bin reads it, it is listed place by place.
    const std::string path = dir / "start.hex";
    result = RunCli(dir, {"check", path});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out, path +
                              ": standard Intel HEX, which to-quelm converts as it stands; "
                              "quelm-to-bin and the window would misread it in 2 places "
                              "(binquelm-cli check --as quelm " +
                              path + " lists them)\n");
    result = RunCli(dir, {"check", "--as", "quelm", path});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out,
              path +
                  ":3: record type 05 (start linear address 08000131) is read as data: 4 bytes "
                  "stored at 0x0 to 0x3\n" +
                  path + ":3: overwrites 0x0 to 0x3, stored by an earlier line\n" + path +
                  ": 1 record of type 05 was read as data\n" + path +
                  ": 1 line overwrites bytes an earlier line stored\n");

    // Places of one kind only are summed up too.
    const std::string sums = dir / "sums.hex";
    testing::WriteFile(sums, CrLfLines({":0100000041BF", ":0100010042BD", ":00000001FF"}));
    result = RunCli(dir, {"check", sums});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out, sums + ":1: checksum BF is wrong; it would be BE\n" + sums +
                              ":2: checksum BD is wrong; it would be BC\n" + sums +
                              ": 2 records have a wrong checksum\n");
}

TEST(CliCheck, ListsTheFirstFewOfEachKindUnlessAllAreAskedFor) {
    TempDir dir;
    std::vector<std::string> lines(12, ":0100000041BF");  // a wrong checksum on each
    lines.push_back(":00000001FF");
    testing::WriteFile(dir / "in.hex", CrLfLines(lines));
    const auto count = [](const std::string& text, const std::string& what) {
        std::size_t n = 0;
        for (std::size_t at = text.find(what); at != std::string::npos;
             at = text.find(what, at + 1))
            ++n;
        return n;
    };
    auto result = RunCli(dir, {"check", dir / "in.hex"});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(count(result.out, "is wrong; it would be BE"), 5u);
    EXPECT_NE(result.out.find(": 12 records have a wrong checksum (5 listed)\n"),
              std::string::npos);
    EXPECT_NE(result.out.find("--all lists every one"), std::string::npos);
    result = RunCli(dir, {"check", "--all", dir / "in.hex"});
    EXPECT_EQ(count(result.out, "is wrong; it would be BE"), 12u);
}

TEST(CliCheck, SaysWhatAFileOfAnotherKindSeemsToBe) {
    TempDir dir;
    std::string utf16;
    for (char c : CrLfLines({":0100000041BE", ":00000001FF"}))
        utf16 += std::string{c, '\0'};
    const struct {
        std::string name;
        std::string content;
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {"page.hex",
         "<!DOCTYPE html>\n<html><body>:10000000</body></html>\n",
         {},
         "seems to be an HTML page"},
        {"utf16.hex", "\xFF\xFE" + utf16, {}, "seems to be UTF-16 text"},
        {"fw.bin",
         std::string("\x02\x01\x01\0\0\0\0\x7F"
                     "ELF",
                     11),
         {},
         "seems to be a binary file"},
        {"empty.hex",
         "",
         {},
         "empty.hex: an empty file: quelm-to-bin makes 512 KiB of 0xFF from it, dump-to-bin an "
         "empty file\n"},
        {"erased.bin", std::string(1000, '\xFF'), {}, "seems to be a binary file"},
        {"page.htm",
         "<html><body>hello</body></html>\n",
         {"--as", "quelm"},
         "seems to be an HTML page, not Quelm hex: converting it stores 0 bytes and writes 524288 "
         "bytes of 0xFF"},
    };
    for (const auto& c : cases) {
        testing::WriteFile(dir / c.name, c.content);
        auto args = c.args;
        args.insert(args.begin(), "check");
        args.push_back(dir / c.name);
        const auto result = RunCli(dir, args);
        EXPECT_EQ(result.exit_code, 1) << c.name;
        EXPECT_NE(result.out.find(c.says), std::string::npos) << c.name << ": " << result.out;
        EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 1) << result.out;
    }
}

// A finding about the file as a whole names the file, wherever it is summed up; bytes overwritten
// in more than one run are counted from the first to the last.
TEST(CliCheck, AFindingAboutTheWholeFileNamesIt) {
    TempDir dir;
    const std::string in = dir / "in.hex";
    testing::WriteFile(in, CrLfLines({":0100000041BE", ":0100020042BB", ":040000006162636472"}));
    auto result = RunCli(dir, {"check", in});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out, in + ": no end-of-file record (:00000001FF)\n" + in +
                              ":3: overwrites 2 bytes from 0x0 to 0x2, stored by earlier lines\n" +
                              in + ": 1 line overwrites bytes an earlier line stored\n" + in +
                              " has no end-of-file record\n");

    testing::WriteFile(in, CrLfLines({":0100000041BE"}));
    result = RunCli(dir, {"quelm-to-bin", in, dir / "out.bin"});
    EXPECT_EQ(result.err, "binquelm-cli: warning: " + in +
                              " has no end-of-file record; binquelm-cli check " + in +
                              " lists them\n");
    result = RunCli(dir, {"--strict", "quelm-to-bin", in, dir / "out.bin"});
    EXPECT_EQ(result.err, "binquelm-cli: " + in +
                              " has no end-of-file record; not converted (--strict), nothing "
                              "written; binquelm-cli check " +
                              in + " lists them\n");
}

TEST(CliCommands, UsageErrorsAndUnreadableFilesExitWithTwo) {
    TempDir dir;
    testing::WriteFile(dir / "in.hex", ":00000001FF\r\n");
    std::filesystem::create_directory(dir / "folder");
    const std::vector<std::vector<std::string>> cases = {
        {"check"},
        {"check", dir / "missing.hex"},
        {"check", dir / "folder"},
        {"check", "--as", "bin", dir / "in.hex"},
        {"info"},
        {"info", "--as", "s19", dir / "in.hex"},
        {"info", "--base", "0x100", dir / "in.hex"},  // read as Quelm hex, which takes no base
        {"check", "--base", "0x100", dir / "in.hex"},
        {"info", "--as", "ihex", "--base", "0x1G", dir / "in.hex"},
        {"compare", "--as-b", "hex", dir / "in.hex", dir / "in.hex"},
        {"compare", dir / "in.hex"},
        {"compare", dir / "in.hex", dir / "missing.hex"},
        {"compare", "-", "-"},
    };
    for (const auto& args : cases) {
        const auto result = RunCli(dir, args);
        EXPECT_EQ(result.exit_code, 2) << args.back() << ": " << result.err;
        EXPECT_NE(result.err, "") << args.back();
    }
}

// A binary file, and its Quelm hex and dump written by the conversions.
struct ThreeForms {
    explicit ThreeForms(const TempDir& dir, const testing::Bytes& bytes)
        : bin(dir / "fw.bin"), hex(dir / "fw.hex"), dump(dir / "fw.txt") {
        testing::WriteFile(bin, bytes);
        EXPECT_EQ(RunCli(dir, {"bin-to-quelm", bin, hex}).exit_code, 0);
        EXPECT_EQ(RunCli(dir, {"bin-to-dump", bin, dump}).exit_code, 0);
    }
    std::string bin, hex, dump;
};

TEST(CliInfo, GivesTheMemoryMapSizeAndCrc32) {
    TempDir dir;
    testing::Bytes bytes = testing::Counting(0x30);
    bytes.resize(0x10020, 0xFF);  // an erased stretch, then one more line
    std::fill(bytes.begin() + 0x10000, bytes.end(), 0x5A);
    const ThreeForms files(dir, bytes);
    testing::Bytes padded = bytes;
    padded.resize(0x80000, 0xFF);

    auto result = RunCli(dir, {"info", files.bin});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out, files.bin +
                              ": a binary file\ndata:\n  0x000000 to 0x01001F  65568 bytes\n"
                              "data bytes: 65568\nfile: 65568 bytes, CRC-32 " +
                              CrcText(ReferenceCrc32(bytes)) + "\n");

    // The Quelm hex leaves the erased stretch out; its output is padded to 512 KiB.
    result = RunCli(dir, {"info", files.hex});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out, files.hex +
                              ": Quelm hex\ndata:\n  0x000000 to 0x00002F  48 bytes\n"
                              "  0x010000 to 0x01001F  32 bytes\ndata bytes: 80\n"
                              "data span: 0x000000 to 0x01001F, 65568 bytes, CRC-32 " +
                              CrcText(ReferenceCrc32(bytes)) + "\noutput: 524288 bytes, CRC-32 " +
                              CrcText(ReferenceCrc32(padded)) + "\n");

    result = RunCli(dir, {"info", files.dump});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_NE(result.out.find("data bytes: 65568\ndata span: 0x000000 to 0x01001F, 65568 bytes, "
                              "CRC-32 " +
                              CrcText(ReferenceCrc32(bytes)) + "\noutput: 65568 bytes, CRC-32 " +
                              CrcText(ReferenceCrc32(bytes))),
              std::string::npos)
        << result.out;

    // Told to, a text is described as the bytes it is.
    result = RunCli(dir, {"info", "--as", "bin", files.hex});
    EXPECT_NE(result.out.find(": a binary file\n"), std::string::npos) << result.out;
}

// The map's edges: an empty file, read as each kind, and the widest address a six-digit map
// shows, 16 MiB - 1.
TEST(CliInfo, DescribesEmptyFilesAndTheSixteenMiBEdge) {
    TempDir dir;
    const std::string empty = dir / "empty", full = dir / "16MiB.bin", over = dir / "over.bin";
    testing::WriteFile(empty, "");
    testing::WriteFile(full, "");
    std::filesystem::resize_file(testing::FilePath(full), 16 << 20);  // zeros
    testing::WriteFile(over, "");
    std::filesystem::resize_file(testing::FilePath(over), (16 << 20) + 1);
    const std::string zeros_crc = CrcText(ReferenceCrc32(testing::Bytes(16 << 20, 0)));
    const std::string over_crc = CrcText(ReferenceCrc32(testing::Bytes((16 << 20) + 1, 0)));
    const std::string erased_crc = CrcText(ReferenceCrc32(testing::Bytes(0x80000, 0xFF)));
    const struct {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"info", empty},
         empty + ": a binary file\ndata: none\ndata bytes: 0\nfile: 0 bytes, CRC-32 0x00000000\n"},
        {{"info", "--as", "dump", empty},
         empty + ": a hex dump\ndata: none\ndata bytes: 0\noutput: 0 bytes, CRC-32 0x00000000\n"},
        {{"info", "--as", "quelm", empty},
         empty + ": Quelm hex\ndata: none\ndata bytes: 0\noutput: 524288 bytes, CRC-32 " +
             erased_crc + "\ncheck: " + empty +
             " has no end-of-file record; binquelm-cli check --as quelm " + empty +
             " lists them\n"},
        {{"info", full},
         full +
             ": a binary file\ndata:\n  0x000000 to 0xFFFFFF  16777216 bytes\n"
             "data bytes: 16777216\nfile: 16777216 bytes, CRC-32 " +
             zeros_crc + "\n"},
        {{"info", over},
         over +
             ": a binary file\ndata:\n  0x00000000 to 0x01000000  16777217 bytes\n"
             "data bytes: 16777217\nfile: 16777217 bytes, CRC-32 " +
             over_crc + "\n"},
    };
    for (const auto& c : cases) {
        const auto result = RunCli(dir, c.args);
        EXPECT_EQ(result.exit_code, 0) << result.err;
        EXPECT_EQ(result.out, c.out);
    }
}

// info's last line names the check that lists what it found: told to read the file as info was,
// and for a stream, which is gone once read, in a saved copy.
TEST(CliInfo, NamesTheCheckThatListsItsFindings) {
    TempDir dir;
    const std::string no_end = dir / "no-end.hex", empty = dir / "empty.bin";
    testing::WriteFile(no_end, CrLfLines({":0100000041BE"}));
    testing::WriteFile(empty, "");
    const struct {
        std::vector<std::string> args;
        std::string input;  // standard input
        std::string line;
    } cases[] = {
        {{"info", no_end},
         testing::kNullDevice,
         "check: " + no_end + " has no end-of-file record; binquelm-cli check " + no_end +
             " lists them\n"},
        {{"info", "--as", "quelm", empty},
         testing::kNullDevice,
         "check: " + empty + " has no end-of-file record; binquelm-cli check --as quelm " + empty +
             " lists them\n"},
        {{"info", "-"},
         no_end,
         "check: standard input has no end-of-file record; binquelm-cli check lists them in a "
         "saved copy\n"},
    };
    for (const auto& c : cases) {
        const auto result = RunCli(dir, c.args, c.input);
        EXPECT_EQ(result.exit_code, 0) << result.err;
        EXPECT_TRUE(result.out.ends_with(c.line)) << result.out;
    }
}

TEST(CliCompare, ComparesAsFlashContents) {
    const struct {
        std::size_t size;
        bool dump_same;  // a dump of a length not a multiple of 16 reads back with bytes added
    } sizes[] = {{0x120, true}, {0x123, false}};
    for (const auto& s : sizes) {
        TempDir dir;
        testing::Bytes bytes = testing::Counting(s.size, 7);
        const ThreeForms files(dir, bytes);

        auto result = RunCli(dir, {"compare", files.bin, files.hex});
        EXPECT_EQ(result.exit_code, 0) << result.out;
        EXPECT_NE(result.out.find("same: A and B program the same bytes"), std::string::npos);

        result = RunCli(dir, {"compare", files.bin, files.dump});
        EXPECT_EQ(result.exit_code, s.dump_same ? 0 : 1) << result.out;
        if (!s.dump_same) {
            EXPECT_NE(result.out.find("  0x123 to 0x12F: A FF FF FF"), std::string::npos)
                << result.out;
        }

        bytes[0x101] ^= 0x10;
        testing::WriteFile(dir / "changed.bin", bytes);
        result = RunCli(dir, {"compare", files.hex, dir / "changed.bin"});
        EXPECT_EQ(result.exit_code, 1);
        EXPECT_NE(result.out.find("different: 1 byte in 1 range\n  0x101: A 08, B 18\n"),
                  std::string::npos)
            << result.out;
    }
}

// Each differing range shows the first eight bytes of both sides, and " ..." only where the
// range holds more; a side shorter than the other reads as erased.
TEST(CliCompare, ShowsEightBytesOfARangeAndErasedBytesPastAnEnd) {
    TempDir dir;
    const auto changed = [](std::size_t first, std::size_t count) {
        testing::Bytes bytes(32, 0x00);
        std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(first), count, 0x01);
        return bytes;
    };
    const struct {
        const char* name;
        testing::Bytes a, b;
        int exit_code;
        std::string result;  // the output after the lines that name A and B
    } cases[] = {
        {"8 bytes differ", testing::Bytes(32, 0x00), changed(0x10, 8), 1,
         "different: 8 bytes in 1 range\n"
         "  0x10 to 0x17: A 00 00 00 00 00 00 00 00, B 01 01 01 01 01 01 01 01\n"},
        {"9 bytes differ", testing::Bytes(32, 0x00), changed(0x10, 9), 1,
         "different: 9 bytes in 1 range\n"
         "  0x10 to 0x18: A 00 00 00 00 00 00 00 00 ..., B 01 01 01 01 01 01 01 01 ...\n"},
        {"both empty",
         {},
         {},
         0,
         "same: A and B program the same bytes (0 compared, 0xFF beyond the shorter one)\n"},
        {"erased bytes past the shorter one",
         {0x41, 0x42},
         {0x41, 0x42, 0xFF, 0xFF},
         0,
         "same: A and B program the same bytes (4 compared, 0xFF beyond the shorter one)\n"},
        {"a zero past the shorter one",
         {0x41, 0x42},
         {0x41, 0x42, 0x00},
         1,
         "different: 1 byte in 1 range\n  0x2: A FF, B 00\n"},
    };
    for (const auto& c : cases) {
        testing::WriteFile(dir / "a.bin", c.a);
        testing::WriteFile(dir / "b.bin", c.b);
        const auto result = RunCli(dir, {"compare", dir / "a.bin", dir / "b.bin"});
        EXPECT_EQ(result.exit_code, c.exit_code) << c.name;
        const std::string named = "A: " + (dir / "a.bin") + " (a binary file, " +
                                  std::to_string(c.a.size()) + " bytes)\nB: " + (dir / "b.bin") +
                                  " (a binary file, " + std::to_string(c.b.size()) + " bytes)\n";
        EXPECT_EQ(result.out, named + c.result) << c.name;
    }
}

TEST(CliConversionCheck, WarnsButConvertsAndStrictRefusesBeforeCreatingTheOutput) {
    TempDir dir;
    testing::WriteFile(dir / "in.hex", CrLfLines(kTypeFiveFile));
    const std::string in = dir / "in.hex";

    auto result = RunCli(dir, {"quelm-to-bin", in, dir / "out.bin"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.err, "binquelm-cli: warning: " + in +
                              ": 1 record of type 05 was read as data (at line 3), and 1 more "
                              "place of 1 other kind; binquelm-cli check " +
                              in + " lists them\n");
    testing::Bytes image = {0x08, 0x00, 0x01, 0x31};
    const testing::Bytes rest = testing::Counting(12, 4);
    image.insert(image.end(), rest.begin(), rest.end());
    image.resize(0x80000, 0xFF);
    EXPECT_TRUE(testing::ReadBytes(dir / "out.bin") == image);

    testing::WriteFile(dir / "kept.bin", "kept");
    for (const char* output : {"strict.bin", "kept.bin"}) {
        result = RunCli(dir, {"--strict", "quelm-to-bin", in, dir / output});
        EXPECT_EQ(result.exit_code, 1);
        EXPECT_NE(result.err.find("not converted (--strict), nothing written"), std::string::npos)
            << result.err;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "strict.bin"));
    EXPECT_EQ(testing::ReadText(dir / "kept.bin"), "kept");

    // A clean text converts under --strict as without it, and a refusal keeps its own text.
    testing::WriteFile(dir / "good.txt",
                       CrLfLines({"000000: 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50"}));
    result = RunCli(dir, {"--strict", "dump-to-bin", dir / "good.txt", dir / "good.bin"});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(testing::ReadText(dir / "good.bin"), "ABCDEFGHIJKLMNOP");
    // However long its lines.
    testing::WriteFile(dir / "long.txt",
                       CrLfLines({std::string(250, ' ') +
                                  "000000: 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50"}));
    result = RunCli(dir, {"--strict", "dump-to-bin", dir / "long.txt", dir / "long.bin"});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(testing::ReadText(dir / "long.bin"), "ABCDEFGHIJKLMNOP");
    testing::WriteFile(dir / "far.txt", CrLfLines({"200000: 41"}));
    result = RunCli(dir, {"--strict", "dump-to-bin", dir / "far.txt", dir / "far.bin"});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_NE(result.err.find("1 line puts data outside the 2 MiB image (at line 1)"),
              std::string::npos)
        << result.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "far.bin"));
}

TEST(CliCommands, HelpNamesTheCommands) {
    TempDir dir;
    auto result = RunCli(dir, {"--help"});
    for (const char* word : {"check", "info", "compare", "--strict"})
        EXPECT_NE(result.out.find(word), std::string::npos) << word;
    for (const char* command : {"check", "info", "compare"}) {
        result = RunCli(dir, {command, "--help"});
        EXPECT_EQ(result.exit_code, 0) << command;
        EXPECT_NE(result.out.find("binquelm-cli " + std::string(command)), std::string::npos);
    }
}

}  // namespace
}  // namespace binquelm

namespace binquelm {
namespace {

// check, info and compare of the toolchains' kinds: S-records and ELF recognised, ":" files
// read as Intel HEX with --as ihex (check, info) or by default (compare).
TEST(CliToolchainKinds, CheckListsEachFaultWithItsLine) {
    TempDir dir;
    const std::string s19 = dir / "fw.s19";
    std::vector<std::string> lines;
    for (int i = 0; i < 7; ++i)
        lines.push_back("S104000041BB");  // the right checksum is BA
    lines.push_back("S9030000FC");
    testing::WriteFile(s19, CrLfLines(lines));
    auto result = RunCli(dir, {"check", s19});
    EXPECT_EQ(result.exit_code, 1);
    std::string expected;
    for (int line = 1; line <= 5; ++line)
        expected +=
            s19 + ":" + std::to_string(line) + ": the checksum is BB; the right one is BA\n";
    expected +=
        s19 + ": 7 places of one kind (checksum), 5 listed\n" + s19 + ": --all lists every one\n";
    EXPECT_EQ(result.out, expected);
    result = RunCli(dir, {"check", "--all", s19});
    EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 7) << result.out;

    // A ":" file is checked as Quelm hex unless --as ihex asks for the standard reading.
    const std::string hex = dir / "fw.hex";
    testing::WriteFile(hex, CrLfLines({":0100000041BE", ":00000001FF"}));
    result = RunCli(dir, {"check", "--as", "ihex", hex});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out,
              hex + ": Intel HEX, 1 data bytes: nothing to list; it converts as it stands\n");
    result = RunCli(dir, {"check", hex});
    EXPECT_NE(result.out.find(": Quelm hex, 2 lines: nothing to list"), std::string::npos);
}

TEST(CliToolchainKinds, InfoGivesAddressesHeaderStartAndWhatToBinWrites) {
    TempDir dir;
    const std::string srec = dir / "fw.srec";
    testing::WriteFile(srec,
                       CrLfLines({"S00600004844521B", "S3090800010041424344E3", "S70508000101F0"}));
    auto result = RunCli(dir, {"info", srec});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out, srec +
                              ": Motorola S-records\n"
                              "data:\n"
                              "  0x08000100 to 0x08000103  4 bytes\n"
                              "data bytes: 4\n"
                              "data span: 0x08000100 to 0x08000103, 4 bytes, CRC-32 " +
                              CrcText(ReferenceCrc32({0x41, 0x42, 0x43, 0x44})) +
                              "\nheader: \"HDR\"\n"
                              "start address: 0x08000101\n"
                              "to-bin: data at 0x08000100 to 0x08000103 lies outside the 2 MiB "
                              "image; --base 0x08000000 fits it, placing 0x08000100 at offset "
                              "0x100\n");
    result = RunCli(dir, {"info", "--base", "0x08000000", srec});
    testing::Bytes image(0x80000, 0xFF);
    for (int i = 0; i < 4; ++i)
        image[0x100 + i] = static_cast<std::uint8_t>(0x41 + i);
    EXPECT_TRUE(result.out.ends_with("to-bin --base 0x08000000: 524288 bytes, CRC-32 " +
                                     CrcText(ReferenceCrc32(image)) + "\n"))
        << result.out;
}

TEST(CliToolchainKinds, CompareReadsEachSideAsItsKindWithTheBase) {
    TempDir dir;
    const std::string srec = dir / "fw.srec";
    const std::string hex = dir / "fw.hex";
    const std::string quelm = dir / "quelm.hex";
    testing::WriteFile(srec, CrLfLines({"S3090800010041424344E3", "S70508000101F0"}));
    // The same bytes as Quelm hex at offset 0x100, and as Intel HEX at 0x08000100.
    testing::WriteFile(quelm, CrLfLines({":020000040000FA", ":0401000041424344F1", ":00000001FF"}));
    testing::WriteFile(hex, CrLfLines({":020000040800F2", ":0401000041424344F1", ":00000001FF"}));
    testing::WriteFile(dir / "changed.bin", testing::Bytes(0x104, 0xFF));
    const struct {
        std::vector<std::string> args;
        int exit_code;
        std::string says;
    } cases[] = {
        // Two sides with addresses are compared by them, with a base or without.
        {{"compare", srec, hex}, 0, "same: A and B program"},
        {{"compare", "--base", "0x08000000", srec, hex}, 0, "same: A and B program"},
        // A side read from offset 0 is placed at the base of the one with addresses.
        {{"compare", "--base", "0x08000000", srec, quelm}, 0, "same: A and B program"},
        {{"compare", "--base", "0x08000000", quelm, srec}, 0, "same: A and B program"},
        {{"compare", "--base-a", "0x08000000", srec, quelm}, 0, "same: A and B program"},
        {{"compare", "--base", "0x08000000", srec, "--as-b", "quelm", quelm},
         0,
         "B: " + quelm + " (Quelm hex, 524288 bytes)"},
        // Without it, the side with addresses is named with the base that would place it.
        {{"compare", srec, quelm},
         2,
         "binquelm-cli: A, " + srec +
             ": data at 0x08000100 to 0x08000103, while B is read from offset 0: --base "
             "0x08000000 places B there"},
        {{"compare", "--base-b", "0x08000000", srec, quelm},
         2,
         "binquelm-cli: --base-b applies to a side that carries addresses"},
        {{"compare", "--base-a", "0x08000000", srec, hex}, 2, "give each a base"},
        // Differences are shown at their addresses.
        {{"compare", "--base", "0x08000000", srec, dir / "changed.bin"},
         1,
         "different: 4 bytes in 1 range\n  0x08000100 to 0x08000103: A 41 42 43 44, B FF FF FF "
         "FF\n"},
        {{"compare", "--base", "0x08000000", quelm, dir / "changed.bin"},
         2,
         "--base applies to a side that carries addresses (Intel HEX, S-records, ELF); A and B "
         "both start at offset 0"},
    };
    for (const auto& c : cases) {
        const auto result = RunCli(dir, c.args);
        EXPECT_EQ(result.exit_code, c.exit_code) << c.args[1] << result.out << result.err;
        EXPECT_NE((result.out + result.err).find(c.says), std::string::npos)
            << result.out << result.err;
    }
}

}  // namespace
}  // namespace binquelm
