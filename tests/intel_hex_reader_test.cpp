// The strict Intel HEX reader against small files written from the format's definition.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "load_test_support.h"

namespace binquelm {
namespace {

using testing::Bytes;
using testing::BytesOf;
using testing::FaultLines;
using testing::ImageBytes;
using testing::Ranges;

LoadReport Load(const std::string& text, std::uint64_t base = 0) {
    return testing::LoadText(ReadIntelHex, text, base);
}

TEST(IntelHexReader, ReadsEveryRecordType) {
    const LoadReport report = Load(
        ":0400100001020304E2\n"
        ":020000021000EC\n"      // segment base 0x10000
        ":0200200055AADF\n"      // 0x10020
        ":0400000300001234B3\n"  // CS:IP 0000:1234
        ":020000040001F9\n"      // linear base 0x10000
        ":01003000EEE1\n"        // 0x10030
        ":0400000508000131BD\n"  // EIP
        ":00000001FF\n");
    EXPECT_EQ(FaultLines(report), std::vector<std::string>{});
    EXPECT_EQ(ImageBytes(0x10, 5), BytesOf({1, 2, 3, 4, 0xFF}));
    EXPECT_EQ(ImageBytes(0x10020, 3), BytesOf({0x55, 0xAA, 0xFF}));
    EXPECT_EQ(ImageBytes(0x10030, 2), BytesOf({0xEE, 0xFF}));
    EXPECT_EQ(Ranges(report), (std::vector<std::pair<std::uint64_t, std::uint64_t>>{
                                  {0x10, 0x13}, {0x10020, 0x10021}, {0x10030, 0x10030}}));
    EXPECT_EQ(report.data_bytes, 7u);
    EXPECT_EQ(report.extent, 0x10031u);
    EXPECT_FALSE(report.outside_image);
    ASSERT_TRUE(report.start_address);
    EXPECT_EQ(*report.start_address, 0x08000131u);  // the later start record
    EXPECT_EQ(report.start_text, "0x08000131");
}

TEST(IntelHexReader, StartSegmentAddressIsCsTimesSixteenPlusIp) {
    const LoadReport report = Load(":040000030020123493\n:00000001FF\n");
    EXPECT_EQ(*report.start_address, 0x200u + 0x1234u);
    EXPECT_EQ(report.start_text, "CS:IP 0020:1234");
}

TEST(IntelHexReader, AcceptsLowerCaseCrLfTrailingBlanksAndBlankLines) {
    const LoadReport report =
        Load("\r\n:02000000abcd86 \t\r\n\n  \n:00000001ff" + std::string(5000, ' ') + "\r\n");
    EXPECT_EQ(FaultLines(report), std::vector<std::string>{});
    EXPECT_EQ(ImageBytes(0, 2), BytesOf({0xAB, 0xCD}));
}

struct FaultCase {
    const char* name;
    std::string text;
    std::vector<std::string> faults;
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

class IntelHexFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(IntelHexFaults, AreListedWithTheirLines) {
    const LoadReport report = Load(GetParam().text);
    EXPECT_EQ(FaultLines(report), GetParam().faults);
}

INSTANTIATE_TEST_SUITE_P(
    Records, IntelHexFaults,
    ::testing::Values(
        FaultCase{"BadChecksum",
                  ":0100000041BF\n:00000001FF\n",
                  {"line 1: the checksum is BF; the right one is BE"}},
        FaultCase{"CutShort",
                  ":02000000410\n:00000001FF\n",
                  {"line 1: the record is cut short: its count 02 needs 14 hex digits, it has 11"}},
        FaultCase{"LongerThanItsCount",
                  ":010000004142BE\n:00000001FF\n",
                  {"line 1: the record is longer than its count: its count 01 needs 12 hex "
                   "digits, it has 14"}},
        FaultCase{"NoCount",
                  ":\n:0\n:00000001FF\n",
                  {"line 1: the record is cut short: it has 0 hex digits, not even a count",
                   "line 2: the record is cut short: it has 1 hex digit, not even a count"}},
        FaultCase{"NonHexCharacter",
                  ":01000000G1BE\n:00000001FF\n",
                  {"line 1: 'G' at column 10 is not a hex digit"}},
        FaultCase{"BlankInsideTheRecord",
                  ":01000000 41BE\n:00000001FF\n",
                  {"line 1: a blank at column 10 is not a hex digit"}},
        FaultCase{"MissingColon",
                  "0100000041BE\n :00000001FF\n:00000001FF\n",
                  {"line 1: the line does not start with ':'",
                   "line 2: the line does not start with ':'"}},
        FaultCase{
            "UnknownType", ":00000006FA\n:00000001FF\n", {"line 1: the record type 06 is unknown"}},
        FaultCase{"WrongCounts",
                  ":0100000100FE\n:0100000200FD\n:020000030000FB\n:0100000400FB\n"
                  ":020000050000F9\n:00000001FF\n",
                  {"line 1: a type 01 record has count 00; this one has 01",
                   "line 2: a type 02 record has count 02; this one has 01",
                   "line 3: a type 03 record has count 04; this one has 02",
                   "line 4: a type 04 record has count 02; this one has 01",
                   "line 5: a type 05 record has count 04; this one has 02"}},
        FaultCase{"DifferentValuesAtOneAddress",
                  ":020010001122BB\n:0100110033BB\n:0100110022CC\n:00000001FF\n",
                  {"line 2: stores 33 at 0x00000011, where line 1 stored 22"}},
        FaultCase{"MissingEndOfFile",
                  ":0100000041BE\n",
                  {"line 1: the file ends here, without an end-of-file record (type 01): it may "
                   "be cut short"}},
        FaultCase{"LinesAfterEndOfFile",
                  ":0100000041BE\n:00000001FF\n\n:0100010042BC\n:zz\n",
                  {"line 4: a record after the end-of-file record (type 01) of line 2: two files "
                   "joined into one, or one written over a longer one?",
                   "line 5: 'z' at column 2 is not a hex digit"}},
        FaultCase{"NoData", ":00000001FF\n", {"the file holds no data"}},
        FaultCase{"EmptyFile", "", {"the file holds no data"}},
        FaultCase{"AByteOrderMark",
                  "\xEF\xBB\xBF:0100000041BE\n:00000001FF\n",
                  {"line 1: the file starts with a UTF-8 byte-order mark (EF BB BF), which no "
                   "Intel HEX reader expects; save the file without one"}},
        FaultCase{"PaddingAfterTheEnd",
                  ":0100000041BE\r\n:00000001FF\r\n" + std::string(300, '\xFF'),
                  {"warning: line 3: what follows the end-of-file record (type 01) is padding "
                   "(NUL, 0xFF or blank bytes), which is not read"}},
        FaultCase{"PaddingOnTheEndRecordsLine",
                  ":0100000041BE\n:00000001FF" + std::string(20, '\0'),
                  {"warning: line 2: what follows the end-of-file record (type 01) is padding "
                   "(NUL, 0xFF or blank bytes), which is not read"}},
        FaultCase{"PaddingBeforeTheEnd",
                  ":0100000041BE\n" + std::string(8, '\xFF') + "\n:00000001FF\n",
                  {"line 2: the line does not start with ':'"}},
        FaultCase{"AnOddLastDigitThatIsNoDigit",
                  ":0100000041BEG\n:00000001FF\n",
                  {"line 1: 'G' at column 14 is not a hex digit"}},
        FaultCase{"EveryFaultIsListed",
                  ":0100000041BF\n:0100000G41BE\n:00000001FF\n",
                  {"line 1: the checksum is BF; the right one is BE",
                   "line 2: 'G' at column 9 is not a hex digit"}}));

TEST(IntelHexReader, FaultyRecordsStoreNothingButReadingGoesOn) {
    const LoadReport report = Load(":0100000041BF\n:0100010042BC\n:00000001FF\n");
    EXPECT_TRUE(report.HasErrors());
    EXPECT_EQ(ImageBytes(0, 2), BytesOf({0xFF, 0x42}));
}

TEST(IntelHexReader, SameValueTwiceIsFine) {
    const LoadReport report = Load(":0100100041AE\n:0100100041AE\n:00000001FF\n");
    EXPECT_FALSE(report.HasErrors());
    EXPECT_EQ(report.data_bytes, 1u);
}

TEST(IntelHexReader, RecordsAtTheSixtyFourKiBBoundaryLandWherePeersPutThem) {
    // Before any address record and under a linear base, offsets run on past 0xFFFF, as objcopy
    // and srec_cat read them; under a segment base (02) they wrap within the segment, as the
    // record type defines and srec_cat reads them (objcopy runs on), with a warning.
    const struct {
        const char* name;
        std::string text;
        std::uint64_t first;
        Bytes bytes;
        std::vector<std::string> faults;
    } cases[] = {
        {"ending exactly at 0xFFFF, no address record",
         ":04FFFC0001020304F7\n",
         0xFFFC,
         BytesOf({1, 2, 3, 4, 0xFF}),
         {}},
        {"crossing 0xFFFF, no address record",
         ":04FFFE0001020304F5\n",
         0xFFFE,
         BytesOf({1, 2, 3, 4}),
         {}},
        {"crossing under a linear base",
         ":020000040001F9\n:04FFFE0001020304F5\n",
         0x1FFFE,
         BytesOf({1, 2, 3, 4}),
         {}},
        {"ending exactly at a segment's end",
         ":020000021000EC\n:02FFFE000102FE\n",
         0x1FFFE,
         BytesOf({1, 2, 0xFF}),
         {}},
        {"crossing a segment's end",
         ":020000021000EC\n:04FFFE0001020304F5\n",
         0x1FFFE,
         BytesOf({1, 2}),
         {"warning: line 2: the record runs past the end of its 64 KiB segment at 0x0001FFFF "
          "and wraps to its start at 0x00010000"}},
    };
    for (const auto& c : cases) {
        const LoadReport report = Load(c.text + ":00000001FF\n");
        EXPECT_EQ(FaultLines(report), c.faults) << c.name;
        EXPECT_EQ(ImageBytes(c.first, c.bytes.size()), c.bytes) << c.name;
    }
    EXPECT_EQ(ImageBytes(0x10000, 2),
              BytesOf({3, 4}));  // the wrapped bytes of the last case, at the segment's start
}

TEST(IntelHexReader, PlacesAtAddressMinusBaseAndCountsWhatLiesOutside) {
    // 0x08000000: two bytes; 0x08200000 lies past base + 2 MiB; 0x07FFFFFF below the base.
    const LoadReport report = Load(
        ":020000040800F2\n:020000001122CB\n:020000040820D2\n:0100000033CC\n"
        ":0200000407FFF4\n:01FFFF0044BD\n:00000001FF\n",
        0x08000000);
    EXPECT_FALSE(report.HasErrors());
    EXPECT_TRUE(report.outside_image);
    EXPECT_EQ(ImageBytes(0, 3), BytesOf({0x11, 0x22, 0xFF}));
    EXPECT_EQ(report.extent, 2u);
    EXPECT_EQ(Ranges(report), (std::vector<std::pair<std::uint64_t, std::uint64_t>>{
                                  {0x07FFFFFF, 0x08000001}, {0x08200000, 0x08200000}}));
    EXPECT_EQ(report.data_bytes, 4u);
}

TEST(IntelHexReader, ScatteredRangesAreEachListedAndCounted) {
    // 5000 single bytes two addresses apart, then the 5000 between them out of order: the ranges
    // and the data bytes are what the image holds, however many.
    std::string text = ":020000040800F2\n";
    for (int i = 0; i < 5000; ++i) {
        const int offset = 2 * i;
        const int sum = 1 + (offset >> 8) + (offset & 0xFF) + 0x5A;
        char line[32];
        std::snprintf(line, sizeof line, ":01%04X005A%02X\n", offset, (0x100 - sum) & 0xFF);
        text += line;
    }
    LoadReport report = Load(text + ":00000001FF\n");
    EXPECT_EQ(FaultLines(report), std::vector<std::string>{});
    EXPECT_EQ(report.data_bytes, 5000u);
    EXPECT_EQ(report.ranges.size(), 5000u);
    EXPECT_EQ(report.ranges.front().first, 0x08000000u);
    EXPECT_EQ(report.ranges.back().last, 0x08000000u + 9998);
    for (int i = 0; i < 5000; ++i) {
        const int offset = 2 * (4999 - i) + 1;
        const int sum = 1 + (offset >> 8) + (offset & 0xFF) + 0x5B;
        char line[32];
        std::snprintf(line, sizeof line, ":01%04X005B%02X\n", offset, (0x100 - sum) & 0xFF);
        text += line;
    }
    report = Load(text + ":00000001FF\n");
    EXPECT_EQ(FaultLines(report), std::vector<std::string>{});
    EXPECT_EQ(report.data_bytes, 10000u);
    EXPECT_EQ(
        Ranges(report),
        (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{0x08000000, 0x08000000 + 9999}}));
}

TEST(IntelHexReader, FaultsPastTenThousandAreCountedNotListed) {
    std::string text;
    for (int i = 0; i < 10003; ++i)
        text += "x\n";
    const LoadReport report = Load(text + ":00000001FF\n");
    ASSERT_EQ(report.faults.size(), 10001u);
    EXPECT_EQ(report.faults[9999].line, 10000u);
    EXPECT_EQ(report.faults.back().text, "3 more faults are not listed");
    EXPECT_TRUE(report.HasErrors());
}

TEST(IntelHexReader, ALineOfAnyLengthIsOneFault) {
    const std::string line = ":10000000" + std::string(100000, 'A') + "\n";
    const LoadReport report = Load(line + ":" + std::string(100000, '0') + "x\n:00000001FF\n");
    EXPECT_EQ(FaultLines(report),
              (std::vector<std::string>{
                  "line 1: the record is longer than its count: its count 10 needs 42 hex "
                  "digits, it has 100008",
                  "line 2: 'x' at column 100002 is not a hex digit"}));
}

}  // namespace
}  // namespace binquelm
