// binquelm-cli on the files a firmware engineer meets: a bootloader and an application for flash
// at 0x08000000 as Intel HEX and S-records, joined, cut short, overlapping and padded. check lists
// exactly what the strict read refuses; every command reads a file as the same kind.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <zlib.h>

#include "cli_runner.h"
#include "elf_test_file.h"
#include "firmware_text_files.h"
#include "test_support.h"

namespace binquelm {
namespace {

using testing::Bytes;
using testing::CrLfLines;
using testing::IntelHex;
using testing::RunCli;
using testing::SRecords;
using testing::TempDir;

constexpr std::uint64_t kFlash = 0x08000000;

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<std::string> CutShort(std::vector<std::string> lines, std::size_t by) {
    lines.resize(lines.size() - by);
    return lines;
}

// A bootloader at the flash's start and an application after it, and what they make together.
struct Firmware {
    explicit Firmware(const TempDir& dir) : dir(dir) {
        boot = testing::Counting(512, 0x10);
        app = testing::Counting(1024, 0x80);
        image = Bytes(0x80000, 0xFF);
        std::copy(boot.begin(), boot.end(), image.begin());
        std::copy(app.begin(), app.end(), image.begin() + 0x4000);
        testing::WriteFile(dir / "image.bin", image);
    }
    std::string Write(const std::string& name, const std::vector<std::string>& lines,
                      const std::string& after = "") const {
        testing::WriteFile(dir / name, CrLfLines(lines) + after);
        return dir / name;
    }

    const TempDir& dir;
    Bytes boot, app, image;
};

// "line N: TEXT" for each fault a refusal of to-quelm lists on standard error, in order.
std::vector<std::string> RefusedFaults(const std::string& err, const std::string& path) {
    std::vector<std::string> faults;
    const std::string head = "binquelm-cli: " + path + ": ";
    for (std::size_t at = 0; at < err.size();) {
        const std::size_t end = err.find('\n', at);
        const std::string line = err.substr(at, end - at);
        at = end + 1;
        if (line.starts_with(head) && line.find("not converted") == std::string::npos &&
            line.find("places of one kind") == std::string::npos &&
            line.find("lists every one") == std::string::npos)
            faults.push_back(line.substr(head.size()));
    }
    return faults;
}

// The same from what check lists: "PATH:N: TEXT".
std::vector<std::string> ListedFaults(const std::string& out, const std::string& path) {
    std::vector<std::string> faults;
    for (std::size_t at = 0; at < out.size();) {
        const std::size_t end = out.find('\n', at);
        const std::string line = out.substr(at, end - at);
        at = end + 1;
        if (line.starts_with(path + ":")) {
            const std::string rest = line.substr(path.size() + 1);
            const std::size_t colon = rest.find(": ");
            if (colon != std::string::npos && !rest.empty() && std::isdigit(rest[0])) {
                faults.push_back("line " + rest.substr(0, colon) + ": " + rest.substr(colon + 2));
            } else if (rest.starts_with(" ") && !line.starts_with(path + ": standard") &&
                       rest.find("places of one kind") == std::string::npos &&
                       rest.find("lists every one") == std::string::npos) {
                faults.push_back(rest.substr(1));
            }
        }
    }
    return faults;
}

TEST(CliFirmwareFiles, CheckListsExactlyWhatTheStrictReadRefuses) {
    TempDir dir;
    const Firmware fw(dir);
    // The application written over the bootloader's second half, its end record removed.
    const auto boot_lines = IntelHex(kFlash, fw.boot, false);
    const struct {
        const char* name;
        std::vector<std::string> lines;
        std::string first_fault;
    } cases[] = {
        {"ov.hex", Join(boot_lines, IntelHex(kFlash + 0x100, fw.app)),
         "line 35: stores 80 at 0x08000100, where line 18 stored 10"},
        {"both.hex", Join(IntelHex(kFlash, fw.boot), IntelHex(kFlash + 0x4000, fw.app)),
         "line 35: a record after the end-of-file record (type 01) of line 34: two files joined "
         "into one, or one written over a longer one?"},
        {"cut.hex", CutShort(IntelHex(kFlash, fw.boot), 4),
         "line 30: the file ends here, without an end-of-file record (type 01): it may be cut "
         "short"},
        {"twice.hex",
         Join(CutShort(IntelHex(kFlash, fw.boot), 1),
              IntelHex(kFlash, testing::Counting(16, 0x99))),
         "line 35: stores 99 at 0x08000000, where line 2 stored 10"},
        {"ov.s19", Join(SRecords(kFlash, fw.boot, false), SRecords(kFlash + 0x100, fw.app)),
         "line 33: stores 80 at 0x08000100, where line 17 stored 10"},
        {"both.s19", Join(SRecords(kFlash, fw.boot), SRecords(kFlash + 0x4000, fw.app)),
         "line 34: a record after the termination record (S7, S8 or S9) of line 33: two files "
         "joined into one, or one written over a longer one?"},
        {"cut.s19", CutShort(SRecords(kFlash, fw.boot), 4),
         "line 29: the file ends here, without a termination record (S7, S8 or S9): it may be "
         "cut short"},
    };
    for (const auto& c : cases) {
        const std::string path = fw.Write(c.name, c.lines);
        const auto read = RunCli(dir, {"to-quelm", "--base", "0x08000000", path, dir / "out.hex"});
        EXPECT_EQ(read.exit_code, 1) << c.name << ": " << read.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "out.hex")) << c.name;
        const std::vector<std::string> refused = RefusedFaults(read.err, path);
        ASSERT_FALSE(refused.empty()) << c.name << ": " << read.err;
        EXPECT_EQ(refused.front(), c.first_fault) << c.name;
        // The first five of each kind, as the refusal lists them.
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"check", path},
              std::vector<std::string>{"check", "--base", "0x08000000", path},
              std::vector<std::string>{"check", "--as",
                                       std::string(c.name).ends_with(".hex") ? "ihex" : "srec",
                                       path}}) {
            const auto listed = RunCli(dir, args);
            EXPECT_EQ(listed.exit_code, 1) << c.name << ": " << listed.out;
            EXPECT_EQ(ListedFaults(listed.out, path), refused) << c.name << ": " << listed.out;
        }
        // Every one, as many as info counts.
        const auto all = RunCli(dir, {"check", "--all", path});
        const std::size_t faults = ListedFaults(all.out, path).size();
        const auto info = RunCli(dir, {"info", "--base", "0x08000000", path});
        EXPECT_NE(
            info.out.find("check: " + std::to_string(faults) +
                          (faults == 1 ? " fault" : " faults") + ", so to-bin writes nothing"),
            std::string::npos)
            << c.name << ": " << info.out;
    }
}

// Each kind through every command: info names it, check checks it as it, compare and to-bin
// give its image. Padding after the end record changes none of it.
TEST(CliFirmwareFiles, EveryCommandReadsAFileAsTheSameKind) {
    TempDir dir;
    const Firmware fw(dir);
    ASSERT_EQ(RunCli(dir, {"bin-to-quelm", dir / "image.bin", dir / "quelm.hex"}).exit_code, 0);
    const std::string quelm = testing::ReadText(dir / "quelm.hex");
    const std::vector<std::string> intel =
        Join(CutShort(IntelHex(kFlash, fw.boot), 1), IntelHex(kFlash + 0x4000, fw.app));
    const std::vector<std::string> srec =
        Join(CutShort(SRecords(kFlash, fw.boot), 1), SRecords(kFlash + 0x4000, fw.app));
    const std::string erased(3000, '\xFF'), zeros(700, '\0');
    const std::string padding = "is padding (NUL, 0xFF or blank bytes), which is not read";
    const struct {
        std::string name;
        std::string content;
        std::string kind;
        bool addressed;
        std::string check_says;
    } cases[] = {
        {"quelm.hex", quelm, "Quelm hex", false, ": Quelm hex, 1090 lines: nothing to list"},
        // quelm-to-bin reads on after the end record, and check says so.
        {"quelm-padded.hex", quelm + erased, "Quelm hex", false,
         ":1091: read after the end-of-file record at line 1090"},
        {"intel.hex", CrLfLines(intel), "Intel HEX", true,
         ": standard Intel HEX, which to-quelm converts with --base 0x08000000"},
        {"intel-padded.hex", CrLfLines(intel) + zeros, "Intel HEX", true, padding},
        {"app.s19", CrLfLines(srec), "Motorola S-records", true,
         ": Motorola S-records, 1536 data bytes: nothing to list"},
        {"app-padded.s19", CrLfLines(srec) + erased, "Motorola S-records", true, padding},
    };
    for (const auto& c : cases) {
        const std::string path = dir / c.name;
        testing::WriteFile(path, c.content);
        std::vector<std::string> base;
        if (c.addressed) base = {"--base", "0x08000000"};
        const auto with = [&](std::vector<std::string> args) {
            args.insert(args.begin() + 1, base.begin(), base.end());
            return RunCli(dir, args);
        };
        const auto info = with({"info", path});
        EXPECT_EQ(info.exit_code, 0) << c.name << ": " << info.err;
        EXPECT_TRUE(info.out.starts_with(path + ": " + c.kind + "\n")) << info.out;
        const auto check = RunCli(dir, {"check", path});
        EXPECT_NE(check.out.find(c.check_says), std::string::npos) << c.name << ": " << check.out;
        const auto compare = with({"compare", path, dir / "image.bin"});
        EXPECT_EQ(compare.exit_code, 0) << c.name << ": " << compare.out << compare.err;
        const auto to_bin = with({"to-bin", path, dir / "out.bin"});
        EXPECT_EQ(to_bin.exit_code, 0) << c.name << ": " << to_bin.err;
        EXPECT_EQ(testing::ReadBytes(dir / "out.bin"), fw.image) << c.name;
        // Padding is said, as to-bin reads a ":" file strictly; nothing else is.
        const bool padded = c.name.find("padded") != std::string::npos;
        EXPECT_EQ(to_bin.err.find(padding) != std::string::npos, padded)
            << c.name << ": " << to_bin.err;
        std::filesystem::remove(dir / "out.bin");
    }
}

// to-bin writes the smallest of 512 KiB, 1 MiB and 2 MiB that holds the image, not one more: an
// image that fills 512 KiB is 512 KiB. --size sets the length.
TEST(CliFirmwareFiles, ToBinTakesTheSmallestStandardSizeThatHoldsTheImage) {
    TempDir dir;
    const struct {
        const char* name;
        std::uint64_t last;  // the image's last data byte
        std::vector<std::string> size;
        int exit_code;
        std::uint64_t length;
    } cases[] = {
        {"a full 512 KiB", 0x7FFFF, {}, 0, 0x80000},
        {"one byte more", 0x80000, {}, 0, 0x100000},
        {"a full 1 MiB", 0xFFFFF, {}, 0, 0x100000},
        {"a full 2 MiB", 0x1FFFFF, {}, 0, 0x200000},
        {"--size 0x40000", 0x3FFFF, {"--size", "0x40000"}, 0, 0x40000},
        {"--size 1M", 0x10, {"--size", "1M"}, 0, 0x100000},
        {"--size 600K", 0x10, {"--size", "600K"}, 0, 600 * 1024},
        {"--size that cuts the data", 0x7FFFF, {"--size", "0x7FFFF"}, 1, 0},
        {"--size past the image", 0x10, {"--size", "4M"}, 1, 0},
    };
    for (const auto& c : cases) {
        const std::string path = dir / "fw.hex";
        testing::WriteFile(path, CrLfLines(IntelHex(kFlash + c.last, {0x42})));
        std::vector<std::string> args{"to-bin", "--base", "0x08000000"};
        args.insert(args.end(), c.size.begin(), c.size.end());
        args.insert(args.end(), {path, dir / "out.bin"});
        const auto result = RunCli(dir, args);
        EXPECT_EQ(result.exit_code, c.exit_code) << c.name << ": " << result.err;
        if (c.exit_code != 0) {
            EXPECT_FALSE(std::filesystem::exists(dir / "out.bin")) << c.name;
            continue;
        }
        const Bytes out = testing::ReadBytes(dir / "out.bin");
        EXPECT_EQ(out.size(), c.length) << c.name;
        if (out.size() > c.last) {
            EXPECT_EQ(out[c.last], 0x42) << c.name;
        }
        std::filesystem::remove(dir / "out.bin");
    }
}

// A binary input is padded to --size and never cut to it: one longer is refused before anything
// is written, as a text whose image is longer.
TEST(CliFirmwareFiles, ToBinOfABinaryPadsToSizeAndRefusesOneLonger) {
    TempDir dir;
    const Bytes input = testing::Counting(0x30000, 3);
    testing::WriteFile(dir / "in.bin", input);
    auto result = RunCli(dir, {"to-bin", "--size", "0x20000", dir / "in.bin", dir / "out.bin"});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err, "binquelm-cli: " + dir / "in.bin" +
                              ": the file holds 196608 bytes, more than --size 131072; nothing "
                              "written\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "out.bin"));

    result = RunCli(dir, {"to-bin", "--size", "0x40000", dir / "in.bin", dir / "out.bin"});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    Bytes padded = input;
    padded.resize(0x40000, 0xFF);
    EXPECT_TRUE(testing::ReadBytes(dir / "out.bin") == padded);
}

std::string ZlibCrc(const Bytes& bytes) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X",
                  static_cast<unsigned>(crc32(0, bytes.data(), static_cast<uInt>(bytes.size()))));
    return text;
}

// One firmware, four CRC-32s: of its data's span, of a range the build checks (0xFF where nothing
// is stored), of to-bin's padded image. info gives each, as zlib computes them; --crc gives any
// checksum of the catalogue, held to zlib's and to the catalogue's check values of "123456789".
TEST(CliFirmwareFiles, InfoGivesTheCrcOfTheDataSpanAndOfAnyRange) {
    TempDir dir;
    const Firmware fw(dir);
    const std::string path = fw.Write(
        "fw.hex", Join(CutShort(IntelHex(kFlash, fw.boot), 1), IntelHex(kFlash + 0x4000, fw.app)));
    const Bytes span(fw.image.begin(), fw.image.begin() + 0x4400);
    const Bytes range(fw.image.begin() + 0x100, fw.image.begin() + 0x20100);
    const std::string check = dir / "check.bin";
    testing::WriteFile(check, std::string("xx123456789"));
    const struct {
        std::vector<std::string> args;
        std::string line;
    } cases[] = {
        {{"info", path},
         "data span: 0x08000000 to 0x080043FF, 17408 bytes, CRC-32 " + ZlibCrc(span)},
        {{"info", "--range", "0x08000100..0x08020100", path},
         "range: 0x08000100 to 0x080200FF, 131072 bytes, CRC-32 " + ZlibCrc(range)},
        {{"info", "--range", "0x08000100+0x20000", path},
         "range: 0x08000100 to 0x080200FF, 131072 bytes, CRC-32 " + ZlibCrc(range)},
        {{"info", "--base", "0x08000000", path},
         "to-bin --base 0x08000000: 524288 bytes, CRC-32 " + ZlibCrc(fw.image)},
        // A binary file's addresses are its offsets.
        {{"info", "--range", "0x100+0x20000", dir / "image.bin"},
         "range: 0x000100 to 0x0200FF, 131072 bytes, CRC-32 " + ZlibCrc(range)},
        // --crc: of the data's span without a range, else of START..END or START+LENGTH.
        {{"info", "--crc", "CRC-32", path},
         "CRC-32/ISO-HDLC of 0x08000000 to 0x080043FF: " + ZlibCrc(span)},
        {{"info", "--crc", "CRC-32/ISO-HDLC:0x08000100..0x08020100", path},
         "CRC-32/ISO-HDLC of 0x08000100 to 0x080200FF: " + ZlibCrc(range)},
        {{"info", "--crc", "crc-32:0x08000100+0x20000", path},
         "CRC-32/ISO-HDLC of 0x08000100 to 0x080200FF: " + ZlibCrc(range)},
        {{"info", "--crc", "CRC-16/XMODEM:2..11", check},
         "CRC-16/XMODEM of 0x000002 to 0x00000A: 0x31C3"},
        {{"info", "--crc", "CRC-32/MPEG-2:2+9", check},
         "CRC-32/MPEG-2 of 0x000002 to 0x00000A: 0x0376E6E7"},
        {{"info", "--crc", "CRC-8/SMBUS:2+9", check}, "CRC-8/SMBUS of 0x000002 to 0x00000A: 0xF4"},
        {{"info", "--crc", "STM32:2+9", check},
         "STM32 of 0x000002 to 0x00000A: none: it takes whole 4-byte words, and the range holds 9 "
         "bytes"},
        // Up to the last byte of the 2 MiB image, 0xFF past the data, as a flash erased before it.
        {{"info", "--crc", "CRC-32:0x1FFFF0+0x10", check},
         "CRC-32/ISO-HDLC of 0x1FFFF0 to 0x1FFFFF: " + ZlibCrc(Bytes(16, 0xFF))},
    };
    for (const auto& c : cases) {
        const auto result = RunCli(dir, c.args);
        EXPECT_EQ(result.exit_code, 0) << result.err;
        EXPECT_NE(result.out.find(c.line + "\n"), std::string::npos) << result.out;
    }
    for (const char* bad : {"0x100..0x100", "0x200..0x100", "0x100+0", "0x100", "x..y"}) {
        const auto result = RunCli(dir, {"info", "--range", bad, path});
        EXPECT_EQ(result.exit_code, 2) << bad;
        EXPECT_TRUE(result.err.starts_with("binquelm-cli: --range " + std::string(bad) + ": "))
            << result.err;
    }
    // An algorithm nobody knows, and ranges past what the file's image can hold, which would
    // otherwise be summed over billions of bytes no flash has.
    const struct {
        std::vector<std::string> args;
        std::string says;
    } refusals[] = {
        {{"info", "--crc", "CRC-99", path},
         "binquelm-cli: --crc CRC-99: unknown checksum \"CRC-99\"; the known ones are "
         "CRC-32/ISO-HDLC, "},
        {{"info", "--crc", "CRC-99:0x08000000+4", path},
         "binquelm-cli: --crc CRC-99:0x08000000+4: unknown checksum \"CRC-99\""},
        {{"info", "--crc", "CRC-32:0x08000000..0x08000000", path},
         "binquelm-cli: --crc CRC-32:0x08000000..0x08000000: RANGE: END is not after START"},
        {{"info", "--crc", "CRC-32:0x1FFFF0+0x11", check},
         "binquelm-cli: --crc CRC-32:0x1FFFF0+0x11: 0x1FFFF0 to 0x200000 reaches past 0x1FFFFF, "
         "the last address of the 2 MiB image (see binquelm-cli info --help)\n"},
        {{"info", "--range", "0x1FFFF0+0x11", check},
         "binquelm-cli: --range 0x1FFFF0+0x11: 0x1FFFF0 to 0x200000 reaches past 0x1FFFFF, the "
         "last address of the 2 MiB image (see binquelm-cli info --help)\n"},
        {{"info", "--crc", "CRC-32:0xFFFFFF00+0x200", path},
         "binquelm-cli: --crc CRC-32:0xFFFFFF00+0x200: 0xFFFFFF00 to 0x1000000FF reaches past "
         "0xFFFFFFFF, the highest address of a 32-bit flash (see binquelm-cli info --help)\n"},
        {{"info", "--crc", "SUM-8:0+0xFFFFFFFFFFFFFFFF", path},
         "binquelm-cli: --crc SUM-8:0+0xFFFFFFFFFFFFFFFF: 0x00000000 to 0xFFFFFFFFFFFFFFFE reaches "
         "past 0xFFFFFFFF"},
    };
    for (const auto& c : refusals) {
        const auto result = RunCli(dir, c.args);
        EXPECT_EQ(result.exit_code, 2) << c.says;
        EXPECT_EQ(result.out, "") << c.says;
        EXPECT_TRUE(result.err.starts_with(c.says)) << result.err;
    }
    // A file without data has no span to sum, and says so.
    testing::WriteFile(dir / "empty.bin", Bytes{});
    const auto result = RunCli(dir, {"info", "--crc", "SUM-8", dir / "empty.bin"});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_NE(result.out.find("\nSUM-8 of the data's span: none: no data\n"), std::string::npos)
        << result.out;
}

// Quelm hex that quelm-to-bin refuses (bin-to-quelm of a binary larger than the image) is no file
// info or compare describe as if it converted: they say what the conversion says.
TEST(CliFirmwareFiles, AFileTheConversionRefusesIsRefusedByInfoAndCompare) {
    TempDir dir;
    testing::WriteFile(dir / "big.bin", testing::Counting(0x230000));
    ASSERT_EQ(RunCli(dir, {"bin-to-quelm", dir / "big.bin", dir / "big.hex"}).exit_code, 0);
    // Line 131106: past 32 blocks of a type 04 record and 4096 records each, and the first line.
    const std::string refusal =
        ": Line 131106 puts data at 0x200000 to 0x20000F, outside the 2 MiB image (0x0 to "
        "0x1FFFFF); quelm-to-bin refuses it";
    auto result = RunCli(dir, {"info", dir / "big.hex"});
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "binquelm-cli: " + dir / "big.hex" + refusal + "\n");
    result = RunCli(dir, {"compare", dir / "big.bin", dir / "big.hex"});
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_EQ(result.err,
              "binquelm-cli: B, " + dir / "big.hex" + refusal + ", so it is not compared\n");
}

// A read-back cut short differs from the file, and compare says why before it lists where.
TEST(CliFirmwareFiles, CompareNamesWhatTheCheckOfEachSideFound) {
    TempDir dir;
    const Firmware fw(dir);
    ASSERT_EQ(RunCli(dir, {"bin-to-quelm", dir / "image.bin", dir / "read.hex"}).exit_code, 0);
    std::string text = testing::ReadText(dir / "read.hex");
    text.resize(text.find(":10011000"));  // cut at a line boundary
    testing::WriteFile(dir / "cut.hex", text);
    const auto result = RunCli(dir, {"compare", dir / "image.bin", dir / "cut.hex"});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_NE(result.out.find("B: " + dir / "cut.hex" + " (Quelm hex, 524288 bytes)\n   check: " +
                              dir / "cut.hex" + " has no end-of-file record; binquelm-cli check " +
                              dir / "cut.hex" + " lists them\n"),
              std::string::npos)
        << result.out;
}

// An ELF names its machine; one for an operating system converts with a warning.
TEST(CliFirmwareFiles, AnElfNamesItsMachineAndAProgramForAnOperatingSystemIsWarnedOf) {
    TempDir dir;
    testing::ElfTestFile elf(true, false);
    elf.machine = 62;
    elf.Put(0x200, testing::Counting(16));
    elf.AddSegment(0x200, 16, 0x400000, 0x400000);
    elf.AddSegment(0x200, 16, 0x400000, 0x400000, 3);  // PT_INTERP
    elf.AddSection(".text", 0x400000, 0x200, 16);
    testing::WriteFile(dir / "a.out", elf.Build());
    auto result = RunCli(dir, {"info", dir / "a.out"});
    EXPECT_NE(result.out.find("\nmachine: x86-64, 64-bit, little-endian\n"), std::string::npos)
        << result.out;
    result = RunCli(dir, {"to-bin", "--base", "0x400000", dir / "a.out", dir / "out.bin"});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.err, "binquelm-cli: warning: " + dir / "a.out" +
                              ": a program for an operating system (it names a dynamic loader or "
                              "shared libraries), not a firmware image: its image is what the "
                              "loader would map, not what a flash holds\n");
}

}  // namespace
}  // namespace binquelm
