// The check of a text made during its converter's read: which lines it lists, and that a text
// it lists nothing for reads as a strict reader would read it.

#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "base/hex_codec.h"
#include "both_paths.h"
#include "findings/finding_texts.h"
#include "image/memory_image.h"
#include "job/read_with_check.h"
#include "test_support.h"

namespace binquelm {
namespace {

using testing::CrLfLines;
using testing::TempDir;

struct Listed {
    std::uint64_t line;  // 0 for the file as a whole
    std::string says;    // a part of the finding's text
    bool whole = false;  // says is the whole text, as check prints it
};
constexpr bool kWhole = true;

std::vector<Findings::Finding> Check(ContentKind kind, const std::string& text) {
    TempDir dir;
    testing::WriteFile(dir / "in", text);
    ReadWatch watch(ReadWatch::Output::kNone, true);
    ReadTextWithCheck(kind, dir / "in", watch);
    return watch.findings.Listed();
}

// On the vector paths and on their plain twins alike.
void ExpectListed(ContentKind kind, const std::string& name, const std::string& text,
                  const std::vector<Listed>& expected) {
    testing::OnBothPaths([&] {
        const auto findings = Check(kind, text);
        std::string all;
        for (const auto& finding : findings)
            all += "\n  " + std::to_string(finding.line) + ": " + finding.text;
        ASSERT_EQ(findings.size(), expected.size()) << name << all;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(findings[i].line, expected[i].line) << name << all;
            if (expected[i].whole) {
                EXPECT_EQ(findings[i].text, expected[i].says) << name << all;
            } else {
                EXPECT_NE(findings[i].text.find(expected[i].says), std::string::npos)
                    << name << ": wanted \"" << expected[i].says << "\"" << all;
            }
        }
    });
}

const std::string kHead = ":020000040000FA";
const std::string kRecord = ":10000000000102030405060708090A0B0C0D0E0F78";
const std::string kEnd = ":00000001FF";

TEST(QuelmHexCheck, ListsEveryPlaceTheForgivingReadDiffers) {
    const struct {
        const char* name;
        std::vector<std::string> lines;
        std::vector<Listed> listed;
    } cases[] = {
        {"well formed", {kHead, kRecord, kEnd}, {}},
        {"lower case", {kHead, ":0100000041be", kEnd}, {}},
        {"no end-of-file record at all", {}, {{0, "no end-of-file record"}}},
        {"wrong checksum",
         {kHead, ":0100000041BF", kEnd},
         {{2, "checksum BF is wrong; it would be BE"}}},
        {"extended segment address",
         {kHead, ":020000021000EC", kEnd},
         {{2,
           "record type 02 (extended segment address 1000: base 0x10000, not applied) is read "
           "as data: 2 bytes stored at 0x0 to 0x1"}}},
        {"start linear address over data",
         {kHead, kRecord, ":0400000508000131BD", kEnd},
         {{3,
           "record type 05 (start linear address 08000131) is read as data: 4 bytes stored at "
           "0x0 to 0x3"},
          {3, "overwrites 0x0 to 0x3, stored by an earlier line"}}},
        {"start segment address",
         {":0400000312345678E5", kEnd},
         {{1, "type 03 (start segment address 1234:5678)"}}},
        {"unknown type", {":0100000741B7", kEnd}, {{1, "type 07 (not an Intel HEX record type)"}}},
        {"extended linear address above 00FF",
         {":020000040100F9", ":0100000041BE", kEnd},
         {{1,
           "extended linear address 0100 (base 0x01000000) is read by its low byte: the "
           "records after it land in block 0x0"}}},
        {"extended linear address 1000",
         {":020000041000EA", ":0100000041BE", kEnd},
         {{1,
           "extended linear address 1000 (base 0x10000000) is read by its low byte: the records "
           "after it land in block 0x0 (from 0x0)",
           kWhole}}},
        {"count above 16",
         {":11000000" + std::string(34, '0') + "EF", kEnd},
         {{1, "count 11 (17 bytes) is above 16: the line is skipped"}}},
        {"cut short in its data",
         {":0300000041F", kEnd},
         {{1,
           "cut short: 2 of its 3 bytes are missing and stored as 00 (the one with a lone digit "
           "as that digit's value)",
           kWhole}}},
        {"cut short after a whole byte of its data",
         {":0300000041", kEnd},
         {{1, "cut short: 2 of its 3 bytes are missing and stored as 00", kWhole}}},
        {"cut short after its type",
         {":01000000", kEnd},
         {{1, "cut short: 1 of its 1 bytes are missing and stored as 00", kWhole}}},
        {"cut short in its type",
         {":0100000", kEnd},
         {{1, "cut short at 8 characters, before its data", kWhole}}},
        {"cut short before its checksum", {":0100000041", kEnd}, {{1, "its checksum is missing"}}},
        {"cut short in its fields",
         {":5", kEnd},
         {{1, "cut short at 2 characters, before its data"}}},
        {"cut short at a lone character that is not a digit",
         {":0300000041G", kEnd},
         {{1, "'G' at column 12 is not a hexadecimal digit (read as the digit -1)", kWhole}}},
        {"longer than its count",
         {":0100000041BE00", kEnd},
         {{1, "goes on after its checksum at column 14"}}},
        {"trailing blanks are no fault", {":0100000041BE  ", kEnd}, {}},
        {"not a digit",
         {":01000000G1BE", kEnd},
         {{1, "'G' at column 10 is not a hexadecimal digit"}}},
        {"no colon", {"0100000041BE", kEnd}, {{1, "no leading colon"}}},
        {"data after the end",
         {kEnd, ":0100000041BE"},
         {{2, "read after the end-of-file record at line 1"}}},
        {"blank lines after the end", {kHead, kRecord, kEnd, "", "  "}, {}},
        {"data after a second end-of-file record",
         {kHead, kEnd, kEnd, ":0100000041BE"},
         {{4, "read after the end-of-file record at line 2", kWhole}}},
        {"a record of no bytes is no end-of-file record",
         {kHead, ":0000000000"},
         {{0, "no end-of-file record (:00000001FF)", kWhole}}},
        {"same bytes twice",
         {":0100000041BE", ":0100000042BD", kEnd},
         {{2, "overwrites 0x0, stored by an earlier line"}}},
        {"part of a record overwritten, across a 64-byte boundary",
         {kHead, ":10003800000102030405060708090A0B0C0D0E0F40",
          ":10003C00404142434445464748494A4B4C4D4E4F3C", kEnd},
         {{3, "overwrites 0x3C to 0x47, stored by an earlier line", kWhole}}},
        {"bytes overwritten in two runs",
         {":0100000041BE", ":0100020042BB", ":040000006162636472", kEnd},
         {{3, "overwrites 2 bytes from 0x0 to 0x2, stored by earlier lines"}}},
        {"empty line in block 8",
         {":020000040008F2", "", kEnd},
         {{2, "an empty line is read as a record of no bytes at 0x80000"}}},
        {"empty line in block 0", {"", kHead, kEnd}, {}},
        {"outside the image",
         {":020000040020DA", ":0100000041BE", kEnd},
         {{2,
           "puts a byte at 0x200000, outside the 2 MiB image (0x0 to 0x1FFFFF): the conversion "
           "refuses the file here"}}},
    };
    for (const auto& c : cases)
        ExpectListed(ContentKind::kQuelmHex, c.name, CrLfLines(c.lines), c.listed);
}

// Records of every count, so that each way the line falls into blocks of characters is read:
// a right one lists nothing, one byte changed a wrong checksum, a non-digit anywhere that.
TEST(QuelmHexCheck, RecordsOfEveryCountAreLookedAtWhole) {
    for (int count = 1; count <= 16; ++count) {
        std::string body = IntToHexEven(count) + "004000";
        for (int k = 0; k < count; ++k)
            body += IntToHexEven((k * 37 + count) & 0xFF);
        const std::string record = ":" + body + HexChecksum(body);
        const std::string name = "count " + std::to_string(count);
        ExpectListed(ContentKind::kQuelmHex, name, CrLfLines({record, kEnd}), {});

        std::string changed = record;
        changed[changed.size() - 3] = changed[changed.size() - 3] == '0' ? '1' : '0';
        ExpectListed(ContentKind::kQuelmHex, name + ", last data digit changed",
                     CrLfLines({changed, kEnd}), {{1, "checksum"}});
        testing::OnBothPaths([&] {
            for (std::size_t at = 1; at < record.size(); ++at) {
                std::string not_digit = record;
                not_digit[at] = 'G';
                const auto findings = Check(ContentKind::kQuelmHex, CrLfLines({not_digit, kEnd}));
                // In the first three digits of the address 0040 it makes one below 0, which the
                // read refuses before any check.
                const bool in_address = at >= 3 && at < 6;
                const std::string says =
                    in_address ? "outside the 2 MiB image" : "is not a hexadecimal digit";
                bool listed = false;
                for (const auto& finding : findings)
                    listed |= finding.text.find(says) != std::string::npos;
                EXPECT_TRUE(listed) << name << ", 'G' at column " << at + 1;
            }
        });
    }
}

const std::string kDumpLine =
    "000000:  48 65 6C 6C 6F 2C 20 77-6F 72 6C 64 21 00 01 02   Hello, world!...";

TEST(HexDumpCheck, ListsEveryPlaceTheForgivingReadDiffers) {
    const struct {
        const char* name;
        std::vector<std::string> lines;
        std::vector<Listed> listed;
    } cases[] = {
        {"the writer's own line", {kDumpLine}, {}},
        {"xxd's layout",
         {"00000000: 4865 6c6c 6f2c 2077 6f72 6c64 2100 0102  Hello, world!..."},
         {}},
        {"blank lines are no fault", {"", kDumpLine, "   "}, {}},
        {"short last line",
         {"000000:  48 65 6C 6C 6F" + std::string(33, ' ') + "   Hello"},
         {{1,
           "holds 5 bytes; the read adds 11 more at 0x5 to 0xF: 0E 00 00 00 00 00 00 00 00 00 "
           "00 (from what follows its bytes, then 00)"}}},
        {"a run of three digits ends the bytes",
         {"000000: 41 424 43"},
         {{1,
           "holds 1 byte; the read adds 15 more at 0x1 to 0xF: 42 44 03 00 00 00 00 00 00 00 00 "
           "00 00 00 00 (from what follows its bytes, then 00)",
           kWhole}}},
        {"a lone last digit",
         {"000010: 41 42 4"},
         {{1,
           "holds 2 bytes; the read adds 14 more at 0x12 to 0x1F: 04 00 00 00 00 00 00 00 00 00 "
           "00 00 00 00 (from what follows its bytes, then 00)",
           kWhole}}},
        {"short line without a character column",
         {"000010: 41 42"},
         {{1, "holds 2 bytes; the read adds 14 more at 0x12 to 0x1F: 00 each"}}},
        {"no colon",
         {"Offset   00 01 02", kDumpLine},
         {{1, "no colon: skipped, 'Offset   00 01 02'"}}},
        {"no digit before the colon",
         {"Hint: look below", kDumpLine},
         {{1, "no digit before its colon"}}},
        {"address from a word",
         {"Address: 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50"},
         {{1, "the address 0xADDE is read from the digits in 'Address'"}}},
        {"an address wider than 32 bits",
         {"100000010: 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50"},
         {{1, "the address 0x10 is read from the digits in '100000010'"}}},
        {"an address wider than 32 bits before the writer's own column",
         {"100000010:  41 42 43 44 45 46 47 48-49 4A 4B 4C 4D 4E 4F 50   ABCDEFGHIJKLMNOP"},
         {{1, "the address 0x10 is read from the digits in '100000010'", kWhole}}},
        {"bytes below address 0",
         {"FFFFFFF8: 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10"},
         {{1, "the address 0xFFFFFFF8 reads as -0x8: 8 bytes below 0 are dropped"}}},
        {"more than sixteen bytes",
         {"00000000: 0001 0203 0405 0607 0809 0a0b 0c0d 0e0f 1011 1213  ...................."},
         {{1, "holds 20 bytes; the read takes the first 16 and drops 4"}}},
        {"a letter",
         {"Dear reader,", "this is a letter."},
         {{1, "no colon: skipped, 'Dear reader,'", kWhole},
          {2, "no colon: skipped, 'this is a letter.'", kWhole}}},
        {"bytes far below address 0",
         {"FFFFFFE0: 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10"},
         {{1, "the address 0xFFFFFFE0 reads as -0x20: 16 bytes below 0 are dropped", kWhole}}},
        {"part of a line overwritten, across a 64-byte boundary",
         {"000038: 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50",
          "00003C: 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50"},
         {{2, "overwrites 0x3C to 0x47, stored by an earlier line", kWhole}}},
        {"same bytes twice",
         {kDumpLine, "000008: 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50"},
         {{2, "overwrites 0x8 to 0xF, stored by an earlier line"}}},
        {"the same line three times: a dump all the same",
         {kDumpLine, kDumpLine, kDumpLine},
         {{2, "overwrites 0x0 to 0xF, stored by an earlier line", kWhole},
          {3, "overwrites 0x0 to 0xF, stored by an earlier line", kWhole}}},
        {"outside the image",
         {"1FFFF8: 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50"},
         {{1, "puts data at 0x1FFFF8 to 0x200007, outside the 2 MiB image"}}},
        // The writer's own layout, which the reader reads at once.
        {"bytes below address 0, in the writer's layout",
         {"FFFFFFF8:  41 42 43 44 45 46 47 48-49 4A 4B 4C 4D 4E 4F 50   ABCDEFGHIJKLMNOP"},
         {{1, "the address 0xFFFFFFF8 reads as -0x8: 8 bytes below 0 are dropped", kWhole}}},
        {"a seventeenth byte after the writer's column",
         {kDumpLine, "000010:  41 42 43 44 45 46 47 48-49 4A 4B 4C 4D 4E 4F 50 51"},
         {{2, "holds 17 bytes; the read takes the first 16 and drops 1", kWhole}}},
        {"the same line twice, in the writer's layout",
         {kDumpLine, kDumpLine},
         {{2, "overwrites 0x0 to 0xF, stored by an earlier line", kWhole}}},
        {"outside the image, in the writer's layout",
         {kDumpLine, "1FFFF8:  41 42 43 44 45 46 47 48-49 4A 4B 4C 4D 4E 4F 50   ABCDEFGHIJKLMNOP"},
         {{2, "puts data at 0x1FFFF8 to 0x200007, outside the 2 MiB image"}}},
    };
    for (const auto& c : cases)
        ExpectListed(ContentKind::kHexDump, c.name, CrLfLines(c.lines), c.listed);
}

// A line is judged whole, however long: the check keeps only the start of a line (the first 80
// characters of a record, 256 of a dump line), but that is not where its judgement ends. Lines
// around those lengths, each also with a lone CR in front, which the text input drops on its
// slower path.
TEST(TextCheck, LongLinesAreJudgedWhole) {
    const auto expect_listed = [](ContentKind kind, const std::string& name,
                                  const std::vector<std::string>& lines,
                                  const std::vector<Listed>& listed) {
        ExpectListed(kind, name, CrLfLines(lines), listed);
        std::vector<std::string> with_cr = lines;
        for (auto& line : with_cr)
            line = "\r" + line;
        ExpectListed(kind, name + ", a lone CR first", CrLfLines(with_cr), listed);
    };
    for (std::size_t blanks = 30; blanks <= 45; ++blanks) {
        const std::string name = std::to_string(blanks) + " blanks";
        const std::string pad(blanks, ' ');
        // kRecord has 43 characters.
        expect_listed(ContentKind::kQuelmHex, "junk after a record and " + name,
                      {kHead, kRecord + pad + "junk", kEnd},
                      {{2, "goes on after its checksum at column " + std::to_string(44 + blanks) +
                               " (ignored): junk"}});
        expect_listed(ContentKind::kQuelmHex, name + " after a record",
                      {kHead, kRecord + pad, kEnd}, {});
        expect_listed(ContentKind::kQuelmHex, "junk after the end-of-file record and " + name,
                      {kHead, kEnd, pad + pad + "junk"},
                      {{3, "read after the end-of-file record at line 2"},
                       {3,
                        "no leading colon, but read as a record all the same (first "
                        "character ' ')"}});
    }

    const std::string bytes = "00 01 02 03 04 05 06 07-08 09 0A 0B 0C 0D 0E 0F  ................";
    for (std::size_t blanks = 245; blanks <= 260; ++blanks) {
        const std::string name = std::to_string(blanks) + " blanks";
        const std::string pad(blanks, ' ');
        expect_listed(ContentKind::kHexDump, name + " before the address",
                      {pad + "000010:  " + bytes}, {});
        expect_listed(ContentKind::kHexDump, name + " before the bytes", {"000010:" + pad + bytes},
                      {});
        expect_listed(ContentKind::kHexDump, name + " before a line of 4 bytes",
                      {pad + "000010: 41 42 43 44"},
                      {{1, "holds 4 bytes; the read adds 12 more at 0x14 to 0x1F: 00 each"}});
        expect_listed(ContentKind::kHexDump, name + " before a word", {pad + "Address: " + bytes},
                      {{1, "the address 0xADDE is read from the digits in 'Address'"}});
        expect_listed(ContentKind::kHexDump, name + " before a line without a colon",
                      {pad + "Offset   00 01 02", kDumpLine},
                      {{1, "no colon: skipped, 'Offset   00 01 02'"}});
        expect_listed(ContentKind::kHexDump, name + " before a line of blanks", {pad, kDumpLine},
                      {});
    }
    // Bytes past the sixteenth, counted to the end of a line of any length.
    for (int count = 80; count <= 90; ++count) {
        std::string line = "000000:";
        for (int k = 0; k < count; ++k) {
            line += ' ';
            line += ByteText(static_cast<std::uint32_t>(k));
        }
        const std::string says = "holds " + std::to_string(count) +
                                 " bytes; the read takes the first 16 and drops " +
                                 std::to_string(count - 16);
        expect_listed(ContentKind::kHexDump, std::to_string(count) + " bytes", {line}, {{1, says}});
    }
}

// The dump writer's layout with one place other than a blank or hyphen, which the read takes all
// the same: the bytes are counted as a strict reader counts them, up to that place.
TEST(HexDumpCheck, TheWritersLayoutNeedsBlanksOrHyphensBetweenItsPairs) {
    ExpectListed(ContentKind::kHexDump, "a hyphen before the first pair",
                 CrLfLines({"000000:- " + kDumpLine.substr(9)}),
                 {{1, "holds 0 bytes; the read adds 16 more"}});
    for (int pair = 1; pair < 16; ++pair) {
        std::string line = kDumpLine;
        line[9 + 3 * pair - 1] = '_';
        ExpectListed(ContentKind::kHexDump, "'_' before pair " + std::to_string(pair + 1),
                     CrLfLines({line}),
                     {{1, "holds " + std::to_string(pair) + (pair == 1 ? " byte;" : " bytes;")}});
    }
}

// A file of another kind gets one finding that says what it seems to be, not one a line.
TEST(TextCheck, AFileOfAnotherKindGetsOneFinding) {
    std::string many_lines;
    for (int i = 0; i < 200; ++i)
        many_lines += "<p>paragraph " + std::to_string(i) + "</p>\r\n";
    const std::string html =
        "<!DOCTYPE html>\r\n<html><body>\r\n" + many_lines + "</body></html>\r\n";
    std::string hexdump_c;
    for (int i = 0; i < 40; ++i)
        hexdump_c += "000000" + std::to_string(i % 10) +
                     "0  48 65 6c 6c 6f 2c 20 77  6f 72 6c 64 21 0a 41 42  |Hello, world!.AB|\n";
    const struct {
        ContentKind kind;
        std::string text;
        std::string says;
    } cases[] = {
        {ContentKind::kQuelmHex, html,
         "seems to be an HTML page, not Quelm hex: converting it stores 0 bytes and writes 524288 "
         "bytes of 0xFF"},
        {ContentKind::kHexDump, hexdump_c,
         "seems to be the output of hexdump -C (no colon after its offsets), which the hex dump "
         "read does not take as meant: converting it stores 0 bytes and writes 0 bytes"},
    };
    for (const auto& c : cases) {
        const auto findings = Check(c.kind, c.text);
        ASSERT_FALSE(findings.empty());
        EXPECT_NE(findings.front().text.find(c.says), std::string::npos) << findings.front().text;
        EXPECT_EQ(findings.size(), 1u);
    }
}

TEST(TextCheck, TheConversionWarningSumsUpAndPointsToCheck) {
    const Findings::Kind skipped{FaultKind::kCountAbove16, 0,
                                 "record of more than 16 bytes was skipped",
                                 "records of more than 16 bytes were skipped"};
    const Findings::Kind no_end{FaultKind::kNoEnd, 0, "has no end-of-file record",
                                "files have no end-of-file record"};
    const auto text = [] { return std::string("listed"); };
    Findings one;
    one.Add(skipped, 2, text);
    Findings several;
    several.Add(skipped, 2, text);
    several.Add(no_end, 0, text);
    several.Add(skipped, 3, text);
    Findings ends_badly;
    ends_badly.Add(no_end, 0, text);
    const struct {
        const Findings& findings;
        std::string input;
        bool read_again;
        std::string warning;
    } cases[] = {
        {one, "fw32.hex", true,
         "fw32.hex: 1 record of more than 16 bytes was skipped (at line 2); binquelm-cli check "
         "fw32.hex lists them"},
        {several, "/srv/boot loader.hex", true,
         "/srv/boot loader.hex: 2 records of more than 16 bytes were skipped (first at line 2), "
         "and 1 more place of 1 other kind; binquelm-cli check /srv/boot loader.hex lists them"},
        {ends_badly, "fw.hex", true,
         "fw.hex has no end-of-file record; binquelm-cli check fw.hex lists them"},
        {one, "standard input", false,
         "standard input: 1 record of more than 16 bytes was skipped (at line 2); binquelm-cli "
         "check lists them in a saved copy"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.findings.ConversionWarning(c.input, c.read_again), c.warning);
}

// A strict Intel HEX reader: types 00, 01 and 04 only, checksums right, reading stops at the
// end-of-file record. Returns false where it would reject the text.
bool StrictRead(const std::vector<std::string>& lines, std::vector<std::uint8_t>& image) {
    image.assign(kMemoryImageSize, 0xFF);
    std::int64_t base = 0;
    for (const std::string& line : lines) {
        if (line.size() < 11 || line[0] != ':' || (line.size() - 1) % 2 != 0) return false;
        std::vector<std::uint8_t> bytes;
        for (std::size_t i = 1; i < line.size(); i += 2) {
            const std::string pair = line.substr(i, 2);
            if (!std::isxdigit(static_cast<unsigned char>(pair[0])) ||
                !std::isxdigit(static_cast<unsigned char>(pair[1])))
                return false;
            bytes.push_back(static_cast<std::uint8_t>(std::stoi(pair, nullptr, 16)));
        }
        std::uint8_t sum = 0;
        for (std::uint8_t b : bytes)
            sum = static_cast<std::uint8_t>(sum + b);
        if (sum != 0 || bytes.size() != bytes[0] + 5u) return false;
        const std::int64_t address = bytes[1] * 256 + bytes[2];
        switch (bytes[3]) {
            case 0x00:
                for (std::size_t k = 0; k < bytes[0]; ++k) {
                    if (base + address + static_cast<std::int64_t>(k) >=
                        static_cast<std::int64_t>(kMemoryImageSize))
                        return false;
                    image[static_cast<std::size_t>(base + address) + k] = bytes[4 + k];
                }
                break;
            case 0x01:
                return true;
            case 0x04:
                if (bytes[0] != 2) return false;
                base = (std::int64_t{bytes[4]} << 24) | (std::int64_t{bytes[5]} << 16);
                break;
            default:
                return false;
        }
    }
    return false;  // no end-of-file record
}

std::string Record(int count, int address, int type, const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> bytes = {
        static_cast<std::uint8_t>(count), static_cast<std::uint8_t>(address >> 8),
        static_cast<std::uint8_t>(address), static_cast<std::uint8_t>(type)};
    bytes.insert(bytes.end(), data.begin(), data.end());
    std::uint8_t sum = 0;
    std::string text = ":";
    for (std::uint8_t b : bytes) {
        text += IntToHexEven(b).substr(0, 2);
        sum = static_cast<std::uint8_t>(sum + b);
    }
    return text + IntToHexEven(static_cast<std::uint8_t>(-sum));
}

// Lines of records in a few blocks, each spoiled now and then in one of the ways a file from
// another tool or a damaged file is.
std::vector<std::string> GeneratedQuelmHex(std::mt19937& random) {
    std::vector<std::string> lines;
    const int blocks = 1 + static_cast<int>(random() % 3);
    const int spoil_one_in = 4 + static_cast<int>(random() % 60);
    for (int block = 0; block < blocks; ++block) {
        const int segment = static_cast<int>(random() % 32);
        lines.push_back(Record(2, 0, 4, {0, static_cast<std::uint8_t>(segment)}));
        const int records = 1 + static_cast<int>(random() % 12);
        for (int r = 0; r < records; ++r) {
            const int count = 1 + static_cast<int>(random() % 16);
            const int address = static_cast<int>(random() % (0x10000 - 16));
            std::vector<std::uint8_t> data(static_cast<std::size_t>(count));
            for (auto& b : data)
                b = static_cast<std::uint8_t>(random());
            lines.push_back(Record(count, address, 0, data));
        }
    }
    lines.push_back(":00000001FF");
    for (auto& line : lines) {
        if (random() % static_cast<unsigned>(spoil_one_in) != 0) continue;
        switch (random() % 9) {
            case 0:
                line.back() = line.back() == '0' ? '1' : '0';
                break;  // checksum
            case 1:
                line[8] = "235"[random() % 3];
                break;  // type
            case 2:
                line.resize(line.size() - 1 - random() % 4);
                break;  // cut short
            case 3:
                line += "0A";
                break;  // too long
            case 4:
                line[1 + random() % (line.size() - 1)] = 'G';
                break;  // a non-digit
            case 5:
                line.erase(0, 1);
                break;  // no colon
            case 6:
                line = Record(2, 0, 4, {0x01, static_cast<std::uint8_t>(random() % 32)});
                break;
            case 7:
                lines.push_back(Record(1, 0, 0, {0x41}));
                break;  // after the end
            default:
                line = ":20" + line.substr(3);
                break;  // count above 16
        }
        break;  // one spoiled line a file is enough to tell the cases apart
    }
    return lines;
}

TEST(QuelmHexCheck, WhereNothingIsListedAStrictReaderGivesTheSameImage) {
    std::mt19937 random(12);
    int clean = 0;
    int listed = 0;
    for (int file = 0; file < 300; ++file) {
        const auto lines = GeneratedQuelmHex(random);
        TempDir dir;
        testing::WriteFile(dir / "in", CrLfLines(lines));
        ReadWatch watch(ReadWatch::Output::kNone);
        ReadTextWithCheck(ContentKind::kQuelmHex, dir / "in", watch);
        std::vector<std::uint8_t> strict;
        const bool accepted = StrictRead(lines, strict);
        if (!watch.findings.empty()) {
            ++listed;
            continue;
        }
        ++clean;
        ASSERT_TRUE(accepted) << CrLfLines(lines);
        const auto forgiving = MemoryImage();
        ASSERT_TRUE(std::equal(strict.begin(), strict.end(), forgiving.begin()))
            << CrLfLines(lines);
    }
    // Both sides of the property were reached.
    EXPECT_GT(clean, 50);
    EXPECT_GT(listed, 50);
}

}  // namespace
}  // namespace binquelm
