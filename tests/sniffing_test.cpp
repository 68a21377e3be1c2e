// What a file seems to be, judged from its first bytes: the kinds told apart, and the edges of
// each rule (tiny files, a byte-order mark, binaries without a zero byte, erased flash).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kinds/sniffing.h"
#include "test_support.h"

namespace binquelm {
namespace {

using testing::CrLfLines;

const std::string kHead = ":020000040000FA";
const std::string kRecord = ":10000000000102030405060708090A0B0C0D0E0F78";
const std::string kEnd = ":00000001FF";
const std::string kDumpLine =
    "000000:  48 65 6C 6C 6F 2C 20 77-6F 72 6C 64 21 00 01 02   Hello, world!...";

std::string Utf16(const std::string& ascii) {
    std::string text;
    for (char c : ascii)
        text += std::string{c, '\0'};
    return text;
}

struct SniffCase {
    const char* name;
    std::string head;
    ContentKind kind;
};

void ExpectKinds(const std::vector<SniffCase>& cases) {
    for (const auto& c : cases)
        EXPECT_EQ(SniffContent(c.head).kind, c.kind) << c.name;
}

TEST(ContentSniffing, TellsTheKinds) {
    ExpectKinds({
        {"nothing", "", ContentKind::kEmpty},
        {"Quelm hex", CrLfLines({kHead, kRecord, kEnd}), ContentKind::kQuelmHex},
        {"a hex dump", CrLfLines({kDumpLine, kDumpLine}), ContentKind::kHexDump},
        {"UTF-16 with its mark", "\xFF\xFE" + Utf16(kHead + "\r\n"), ContentKind::kUtf16},
        {"UTF-16 without a mark", Utf16(kHead + "\r\n"), ContentKind::kUtf16},
        {"an ELF file",
         std::string("\x7F"
                     "ELF\x02\x01\x01\0\0\0",
                     10),
         ContentKind::kElf},
        {"the ELF magic not at the start",
         std::string("\x02\x01\x01\0\0\0\x7F"
                     "ELF",
                     10),
         ContentKind::kBinary},
        {"HTML", "<!doctype html><html lang=en>", ContentKind::kHtml},
        {"XML", "<?xml version=\"1.0\"?>\n<a/>", ContentKind::kXml},
        {"od", "0000000 062510 066154 026157 073440\n0000010\n", ContentKind::kOd},
        {"od -x", "0000000 6548 6c6c 2c6f 7720\n0000010\n", ContentKind::kOtherDump},
        {"S-records", "S00F000068656C6C6F202020202000003C\nS11F00007C0802A6900100049421FFF0\n",
         ContentKind::kSRecord},
        {"a letter", "Dear reader,\nthis is a letter.\n", ContentKind::kOtherText},
        {"a zero byte in a line of text",
         "Dear reader," + std::string(1, '\0') + "\n" + std::string(60, 'x'), ContentKind::kBinary},
    });
}

// Files of a line or a few bytes: the shortest record, the fewest characters UTF-16 is told by,
// and a file where no kind has the most lines.
TEST(ContentSniffing, TinyFilesAreToldApart) {
    ExpectKinds({
        {"the end-of-file record alone", CrLfLines({kEnd}), ContentKind::kQuelmHex},
        {"a colon and nine digits", CrLfLines({":00000001F"}), ContentKind::kOtherText},
        {"one dump line of one byte", "000000: 41\n", ContentKind::kHexDump},
        {"one letter", "A", ContentKind::kOtherText},
        {"one zero byte", std::string(1, '\0'), ContentKind::kBinary},
        {"a line break only", "\r\n", ContentKind::kOtherText},
        {"four UTF-16 characters", Utf16("AB\r\n"), ContentKind::kUtf16},
        {"three UTF-16 characters", Utf16("A\r\n"), ContentKind::kBinary},
        {"one record and one line of prose, half each", CrLfLines({kEnd, "Dear reader,"}),
         ContentKind::kOtherText},
        {"two records and one line of prose", CrLfLines({kHead, kEnd, "Dear reader,"}),
         ContentKind::kQuelmHex},
    });
}

// A UTF-8 byte-order mark is noted and looked past, however short the text after it.
TEST(ContentSniffing, AByteOrderMarkIsNotedAndLookedPast) {
    const std::string bom = "\xEF\xBB\xBF";
    const struct {
        const char* name;
        std::string head;
        ContentKind kind;
        bool utf8_bom;
    } cases[] = {
        {"before Quelm hex", bom + CrLfLines({kHead, kRecord, kEnd}), ContentKind::kQuelmHex, true},
        {"before one record", bom + CrLfLines({kEnd}), ContentKind::kQuelmHex, true},
        {"before one dump line", bom + "000000: 41\n", ContentKind::kHexDump, true},
        {"alone", bom, ContentKind::kOtherText, true},
        {"none", CrLfLines({kEnd}), ContentKind::kQuelmHex, false},
        {"inside the text", CrLfLines({kHead, kEnd}) + bom, ContentKind::kQuelmHex, false},
    };
    for (const auto& c : cases) {
        const Sniff sniff = SniffContent(c.head);
        EXPECT_EQ(sniff.kind, c.kind) << c.name;
        EXPECT_EQ(sniff.utf8_bom, c.utf8_bom) << c.name;
    }
}

// A binary file need not hold a zero byte: more than one control character in twenty gives it
// away (tabs, line breaks, form feeds, Ctrl-Z and ESC belong to text), and so does more than one
// 0xFF in twenty, which erased flash is full of and a dump shows in its character column.
TEST(ContentSniffing, BinariesWithoutAZeroByte) {
    const std::string letters(18, 'x');
    ExpectKinds({
        {"1 control byte in 20", letters + "x\x01", ContentKind::kOtherText},
        {"1 control byte in 19", letters + "\x01", ContentKind::kBinary},
        {"1 DEL in 19", letters + "\x7F", ContentKind::kBinary},
        {"text's own control characters", "Tab\there, form feed\f, Ctrl-Z\x1A, ESC\x1B\r\n",
         ContentKind::kOtherText},
        {"erased flash", std::string(1000, '\xFF'), ContentKind::kBinary},
        {"4 × 0xFF in 65", "#\xFF\xFF\xFF\xFF\n" + std::string(60, 'x'), ContentKind::kBinary},
        {"3 × 0xFF in 64", "#\xFF\xFF\xFF\n" + std::string(60, 'x'), ContentKind::kOtherText},
        {"3 × 0xFF in 60", "#\xFF\xFF\xFF\n" + std::string(55, 'x'), ContentKind::kOtherText},
        {"3 × 0xFF in 59", "#\xFF\xFF\xFF\n" + std::string(54, 'x'), ContentKind::kBinary},
        {"a dump of erased flash",
         CrLfLines({"000000:  FF FF FF FF FF FF FF FF-FF FF FF FF FF FF FF FF   " +
                    std::string(16, '\xFF')}),
         ContentKind::kHexDump},
    });
}

// A ":" file is Quelm hex unless it shows a record only standard Intel HEX has: a type 02, 03 or
// 05 record, a count above 16, an extended linear address above 00FF.
TEST(ContentSniffing, TellsTheTwoDialectsOfColonFiles) {
    ExpectKinds({
        {"what the Quelm hex writer writes", CrLfLines({kHead, kRecord, kEnd}),
         ContentKind::kQuelmHex},
        {"block 0x22 (a 2.2 MiB binary's)", CrLfLines({":020000040022D8", kRecord, kEnd}),
         ContentKind::kQuelmHex},
        {"flash at 0x08000000", CrLfLines({":020000040800F2", kRecord, kEnd}),
         ContentKind::kIntelHex},
        {"a segment address", CrLfLines({":020000021000EC", kRecord, kEnd}),
         ContentKind::kIntelHex},
        {"a start segment address", CrLfLines({kRecord, ":0400000300001234B3", kEnd}),
         ContentKind::kIntelHex},
        {"a start linear address", CrLfLines({kHead, kRecord, ":0400000508000131BD", kEnd}),
         ContentKind::kIntelHex},
        {"32 bytes a record, as srec_cat writes",
         CrLfLines({":20000000" + std::string(64, '0') + "E0", kEnd}), ContentKind::kIntelHex},
        {"lower case", CrLfLines({":020000040800f2", kEnd}), ContentKind::kIntelHex},
    });
}

// Records followed by the NUL or 0xFF bytes of a padded sector or a flash read-back are still
// records; other text so followed, or bytes in the middle of one, are not.
TEST(ContentSniffing, RecordsFollowedByPaddingAreStillRecords) {
    const std::string records = CrLfLines({kHead, kRecord, kEnd});
    const std::string srecords = CrLfLines({"S10500100102E7", "S9030000FC"});
    const struct {
        const char* name;
        std::string head;
        ContentKind kind;
        bool padded;
    } cases[] = {
        {"Quelm hex and 0xFF", records + std::string(4000, '\xFF'), ContentKind::kQuelmHex, true},
        {"Intel HEX and NUL", CrLfLines({":020000040800F2", kEnd}) + std::string(300, '\0'),
         ContentKind::kIntelHex, true},
        {"S-records and 0xFF", srecords + std::string(500, '\xFF'), ContentKind::kSRecord, true},
        {"padding on the last line", records + kEnd + std::string(64, '\0'), ContentKind::kQuelmHex,
         true},
        {"blanks only", records + "   \r\n", ContentKind::kQuelmHex, false},
        {"prose and NUL", "Dear reader,\n" + std::string(300, '\0'), ContentKind::kBinary, false},
        {"NUL between records", CrLfLines({kHead}) + std::string(100, '\0') + records,
         ContentKind::kBinary, false},
    };
    for (const auto& c : cases) {
        const Sniff sniff = SniffContent(c.head);
        EXPECT_EQ(sniff.kind, c.kind) << c.name;
        EXPECT_EQ(sniff.padded, c.padded) << c.name;
    }
}

}  // namespace
}  // namespace binquelm
