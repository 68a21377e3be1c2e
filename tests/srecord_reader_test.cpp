// The strict S-record reader against small files written from the format's definition.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "firmware_text_files.h"
#include "load_test_support.h"

namespace binquelm {
namespace {

using testing::BytesOf;
using testing::FaultLines;
using testing::ImageBytes;
using testing::Ranges;

LoadReport Load(const std::string& text, std::uint64_t base = 0) {
    return testing::LoadText(ReadSRecords, text, base);
}

TEST(SRecordReader, ReadsEveryRecordType) {
    const LoadReport report = Load(
        "S00600004844521B\n"    // header "HDR"
        "S10500100102E7\n"      // 0x0010
        "S2060100100304E1\n"    // 0x010010
        "S307000000200506CD\n"  // 0x00000020
        "S5030003F9\n"          // three data records
        "S9030000FC\n");
    EXPECT_EQ(FaultLines(report), std::vector<std::string>{});
    EXPECT_EQ(report.header, "HDR");
    EXPECT_EQ(ImageBytes(0x10, 3), BytesOf({1, 2, 0xFF}));
    EXPECT_EQ(ImageBytes(0x20, 3), BytesOf({5, 6, 0xFF}));
    EXPECT_EQ(ImageBytes(0x10010, 3), BytesOf({3, 4, 0xFF}));
    EXPECT_EQ(Ranges(report), (std::vector<std::pair<std::uint64_t, std::uint64_t>>{
                                  {0x10, 0x11}, {0x20, 0x21}, {0x10010, 0x10011}}));
    EXPECT_EQ(report.data_bytes, 6u);
    EXPECT_EQ(report.extent, 0x10012u);
    EXPECT_EQ(report.start_address, 0u);
    EXPECT_EQ(report.start_text, "0x00000000");
}

// An S0 record with the given bytes after its address, its count and checksum worked out.
std::string HeaderRecord(const std::vector<std::uint8_t>& text) {
    std::vector<std::uint8_t> body{static_cast<std::uint8_t>(text.size() + 3), 0, 0};
    body.insert(body.end(), text.begin(), text.end());
    unsigned sum = 0;
    for (const std::uint8_t byte : body)
        sum += byte;
    body.push_back(static_cast<std::uint8_t>(0xFF - (sum & 0xFF)));
    return "S0" + testing::HexBytes(body) + "\n";
}

// The header as info shows it: the NULs that pad it at its end left out, and nothing else; a
// byte that is not printable shown as '.'.
TEST(SRecordReader, TheHeaderLosesOnlyItsTrailingNuls) {
    const struct {
        std::vector<std::uint8_t> bytes;
        std::string header;
    } cases[] = {
        {{'H', 'D', 'R'}, "HDR"},
        {{'H', 'D', 'R', 0, 0, 0}, "HDR"},
        {{'H', 'D', 'R', ' ', ' '}, "HDR  "},
        {{'H', 0, 'R', 0}, "H.R"},
        {{'A', 0x01, 0xC3, 'B'}, "A..B"},
        {{'H', 'D', 0x01}, "HD."},  // not a NUL: kept, as '.'
        {{0, 0}, ""},
        {{}, ""},
    };
    for (const auto& c : cases) {
        const std::string record = HeaderRecord(c.bytes);
        const LoadReport report = Load(record + "S10500100102E7\nS9030000FC\n");
        EXPECT_EQ(FaultLines(report), std::vector<std::string>{}) << record;
        EXPECT_EQ(report.header, c.header) << record;
    }
}

TEST(SRecordReader, StartAddressesOfEveryWidth) {
    EXPECT_EQ(Load("S70508000131C0\n").start_address, 0x08000131u);
    EXPECT_EQ(Load("S80401234592\n").start_address, 0x012345u);
    EXPECT_EQ(Load("S70508000131C0\n").start_text, "0x08000131");
}

TEST(SRecordReader, AcceptsLowerCaseCrLfAndBlanks) {
    const LoadReport report = Load("\r\n  \n\ns10500100102e7 \t\r\nS604000001FA\r\ns9030000fc\r\n");
    EXPECT_EQ(FaultLines(report), std::vector<std::string>{});
    EXPECT_EQ(ImageBytes(0x10, 2), BytesOf({1, 2}));
}

struct FaultCase {
    const char* name;
    std::string text;
    std::vector<std::string> faults;
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

class SRecordFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(SRecordFaults, AreListedWithTheirLines) {
    EXPECT_EQ(FaultLines(Load(GetParam().text)), GetParam().faults);
}

INSTANTIATE_TEST_SUITE_P(
    Records, SRecordFaults,
    ::testing::Values(
        FaultCase{"BadChecksum",
                  "S10500100102E8\nS9030000FC\n",
                  {"line 1: the checksum is E8; the right one is E7"}},
        FaultCase{"CutShort",
                  "S105001001\nS1\nS\nS9030000FC\n",
                  {"line 1: the record is cut short: its count 05 needs 12 hex digits, it has 8",
                   "line 2: the record is cut short: it has 0 hex digits, not even a count",
                   "line 3: the record is cut short: it has no type"}},
        FaultCase{"LongerThanItsCount",
                  "S10500100102E7E7\nS9030000FC\n",
                  {"line 1: the record is longer than its count: its count 05 needs 12 hex "
                   "digits, it has 14"}},
        FaultCase{"NonHexCharacter",
                  "S105001001O2E7\nS9030000FC\n",
                  {"line 1: 'O' at column 11 is not a hex digit"}},
        FaultCase{"MissingS",
                  ":10500100102E7\n 10500100102E7\nS9030000FC\n",
                  {"line 1: the line does not start with 'S'",
                   "line 2: the line does not start with 'S'"}},
        FaultCase{
            "UnknownTypes",
            "S4030000FC\nSX030000FC\nS9030000FC\n",
            {"line 1: the record type '4' is unknown", "line 2: the record type 'X' is unknown"}},
        FaultCase{"WrongCounts",
                  "S10200FD\nS904000041BA\nS504000001FA\nS9030000FC\n",
                  {"line 1: an S1 record has count at least 03; this one has 02",
                   "line 2: an S9 record has count 03; this one has 04",
                   "line 3: an S5 record has count 03; this one has 04"}},
        FaultCase{"CountRecordThatDoesNotMatch",
                  "S10500100102E7\nS5030002FA\nS5030001FB\nS9030000FC\n",
                  {"line 2: the count record says 2 data records; 1 come before it"}},
        FaultCase{"DifferentValuesAtOneAddress",
                  "S104001041AA\nS104001041AA\nS104001042A9\nS9030000FC\n",
                  {"line 3: stores 42 at 0x00000010, where line 1 stored 41"}},
        FaultCase{"NoTerminationRecord",
                  "S10500100102E7\nS5030001FB\n",
                  {"line 2: the file ends here, without a termination record (S7, S8 or S9): it "
                   "may be cut short"}},
        FaultCase{"RecordsAfterTheTerminationRecord",
                  "S10500100102E7\nS9030000FC\nS10500200102D7\nS9030000FC\n",
                  {"line 3: a record after the termination record (S7, S8 or S9) of line 2: two "
                   "files joined into one, or one written over a longer one?"}},
        FaultCase{"NoData", "S00600004844521B\nS9030000FC\n", {"the file holds no data"}},
        FaultCase{"AByteOrderMark",
                  "\xEF\xBB\xBFS10500100102E7\nS9030000FC\n",
                  {"line 1: the file starts with a UTF-8 byte-order mark (EF BB BF), which no "
                   "S-record reader expects; save the file without one"}},
        FaultCase{
            "PaddingAfterTheEnd",
            "S10500100102E7\nS9030000FC" + std::string(40, '\xFF') + "\n" + std::string(100, '\0'),
            {"warning: line 2: what follows the termination record (S7, S8 or S9) is "
             "padding (NUL, 0xFF or blank bytes), which is not read"}},
        // Padding where the type should be cuts the record short, whether the line is held
        // whole or goes on past what is kept of it.
        FaultCase{"PaddingForTheType",
                  std::string("S\0\nS\0", 4) + std::string(700, ' ') + "\nS9030000FC\n",
                  {"line 1: the record is cut short: it has no type",
                   "line 2: the record is cut short: it has no type"}},
        FaultCase{"PaddingBeforeTheEnd",
                  "S10500100102E7" + std::string(2, '\0') + "\nS9030000FC\n",
                  {"line 1: the byte 0x00 at column 15 is not a hex digit"}}));

TEST(SRecordReader, PlacesAtAddressMinusBaseAndCountsWhatLiesOutside) {
    // Four bytes from 0x081FFFFF: the first is the image's last byte, three lie past it.
    const LoadReport report = Load("S309081FFFFF1122334427\nS70500000000FA\n", 0x08000000);
    EXPECT_FALSE(report.HasErrors());
    EXPECT_TRUE(report.outside_image);
    EXPECT_EQ(ImageBytes(0x1FFFFF, 1), BytesOf({0x11}));
    EXPECT_EQ(report.extent, 0x200000u);
    EXPECT_EQ(Ranges(report),
              (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{0x081FFFFF, 0x08200002}}));
}

}  // namespace
}  // namespace binquelm
