// The S-record writer: worked examples written from the format's definition, every error, and
// files read back by the strict reader, by objcopy and by srec_cat.

#include "formats/srecord/writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/hex_text.h"
#include "load_test_support.h"

namespace binquelm {
namespace {

using testing::Bytes;
using testing::BytesOf;
using testing::Counting;
using testing::CrLfLines;
using Reason = SRecordLayoutError::Reason;

struct DataRun {
    std::uint64_t address;
    Bytes bytes;
};

// What to write: the writer's arguments and its calls.
struct Writing {
    SRecordLayout layout;
    std::uint64_t highest_address = 0;
    std::optional<std::string> header;
    std::vector<DataRun> runs;  // one WriteData each
    std::optional<std::uint64_t> start;
};

std::string Written(const Writing& writing) {
    testing::TempDir dir;
    const std::string path = dir / "out.srec";
    {
        TextOutputFile output(path, FileIdentity{});
        SRecordWriter writer(output, writing.layout, writing.highest_address);
        if (writing.header) writer.WriteHeader(*writing.header);
        for (const DataRun& run : writing.runs)
            writer.WriteData(run.address, run.bytes);
        writer.WriteEnd(writing.start);
        output.Close();
    }
    return testing::ReadText(path);
}

// ---- Worked examples ----------------------------------------------------------------------

struct Example {
    const char* name;
    Writing writing;
    std::vector<std::string> lines;
};

void PrintTo(const Example& example, std::ostream* os) {
    *os << example.name;
}

class SRecordWriterExamples : public ::testing::TestWithParam<Example> {};

TEST_P(SRecordWriterExamples, WriteTheRecordsOfTheDefinition) {
    EXPECT_EQ(Written(GetParam().writing), CrLfLines(GetParam().lines));
}

SRecordLayout Layout(int type, std::size_t record_bytes) {
    return {type, record_bytes};
}

INSTANTIATE_TEST_SUITE_P(
    Records, SRecordWriterExamples,
    ::testing::Values(
        Example{"FewBytesAtZeroAreS1",
                {{}, 3, {}, {{0, BytesOf({1, 2, 3, 4})}}, {}},
                {"S107000001020304EE", "S5030001FB", "S9030000FC"}},
        Example{"AddressesPast0xFFFFAreS2",
                {{}, 0x10004, {}, {{0x10000, Counting(5, 0xA0)}}, {}},
                {"S209010000A0A1A2A3A4CB", "S5030001FB", "S804000000FB"}},
        Example{"AddressesPast0xFFFFFFAreS3WithTheStartInS7",
                {{}, 0x08000131, {}, {{0x08000000, Counting(3, 0x10)}}, 0x08000131},
                {"S30808000000101112BC", "S5030001FB", "S70508000131C0"}},
        Example{"HeaderFirst",
                {{}, 0, "HDR", {{0, BytesOf({0xAB})}}, {}},
                {"S00600004844521B", "S1040000AB50", "S5030001FB", "S9030000FC"}},
        Example{"EmptyHeader", {{}, 0, "", {}, {}}, {"S0030000FC", "S5030000FC", "S9030000FC"}},
        Example{"RunNotAMultipleOfTheRecordEndsShort",
                {{}, 19, {}, {{0, Counting(20)}}, {}},
                {"S1130000000102030405060708090A0B0C0D0E0F74", "S107001010111213A2", "S5030002FA",
                 "S9030000FC"}},
        Example{"RunStartingBetweenMultiplesBeginsShort",
                {{}, 0x1D, {}, {{0x0A, Counting(20)}}, {}},
                {"S109000A000102030405DD", "S1110010060708090A0B0C0D0E0F101112132F", "S5030002FA",
                 "S9030000FC"}},
        Example{"RunsWithGapsEvenInsideOneRecordsSpan",
                {{},
                 0x50,
                 {},
                 {{0, Counting(3)}, {8, Counting(2, 0x80)}, {0x40, Counting(17, 0x40)}},
                 {}},
                {"S1060000000102F6", "S10500088081F1", "S1130040404142434445464748494A4B4C4D4E4F34",
                 "S1040050505B", "S5030004F8", "S9030000FC"}},
        Example{"RunContinuedInTheNextCallIsJoined",
                {{}, 19, {}, {{0, Counting(5)}, {5, Counting(15, 5)}}, {}},
                {"S1130000000102030405060708090A0B0C0D0E0F74", "S107001010111213A2", "S5030002FA",
                 "S9030000FC"}},
        Example{"StartAddressInS9",
                {{}, 0x1234, {}, {{0x100, BytesOf({0x55})}}, 0x1234},
                {"S104010055A5", "S5030001FB", "S9031234B6"}},
        Example{"StartAddressInS8",
                {{}, 0x012345, {}, {{0x100, BytesOf({0x55})}}, 0x012345},
                {"S20500010055A4", "S5030001FB", "S80401234592"}},
        Example{"NoDataStillCountsAndEnds", {{}, 0, {}, {}, {}}, {"S5030000FC", "S9030000FC"}},
        Example{"ForcedS3AndFourByteRecords",
                {Layout(3, 4), 0x16, {}, {{0x0E, Counting(3)}, {0x11, Counting(6, 3)}}, {}},
                {"S3070000000E0001E9", "S3090000001002030405D8", "S30800000014060708CE",
                 "S5030003F9", "S70500000000FA"}},
        Example{"ThreeByteRecordsUpToTheLastS1Address",
                {Layout(1, 3), 0xFFFF, {}, {{0xFFF7, Counting(9)}}, {}},
                {"S105FFF7000103", "S106FFF9020304F8", "S106FFFC050607EC", "S104FFFF08F5",
                 "S5030004F8", "S9030000FC"}},
        Example{
            "LargestS2RecordHasCountFF",
            {Layout(2, 251), 259, {}, {{0, Counting(260)}}, {}},
            {"S2FF000000000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F202122232"
             "425262728292A2B2C2D2E2F303132333435363738393A3B3C3D3E3F404142434445464748494A4B4C4D"
             "4E4F505152535455565758595A5B5C5D5E5F606162636465666768696A6B6C6D6E6F70717273747576"
             "7778797A7B7C7D7E7F808182838485868788898A8B8C8D8E8F909192939495969798999A9B9C9D9E9F"
             "A0A1A2A3A4A5A6A7A8A9AAABACADAEAFB0B1B2B3B4B5B6B7B8B9BABBBCBDBEBFC0C1C2C3C4C5C6C7C8"
             "C9CACBCCCDCECFD0D1D2D3D4D5D6D7D8D9DADBDCDDDEDFE0E1E2E3E4E5E6E7E8E9EAEBECEDEEEFF0F1"
             "F2F3F4F5F6F7F8F9FA71",
             "S20D0000FBFBFCFDFEFF0001020300", "S5030002FA", "S804000000FB"}}));

// The count record's two widths: 65,535 one-byte records are counted by S5, one more by S6.
TEST(SRecordWriter, CountsUpTo0xFFFFRecordsInS5AndMoreInS6) {
    for (const std::size_t records : {std::size_t{0xFFFF}, std::size_t{0x10000}}) {
        SCOPED_TRACE(records);
        const Writing writing{Layout(0, 1), records - 1, {}, {{0, Counting(records)}}, {}};
        const std::string text = Written(writing);
        const std::string end =
            records == 0xFFFF ? "S503FFFFFE\r\nS9030000FC\r\n" : "S604010000FA\r\nS9030000FC\r\n";
        ASSERT_GE(text.size(), end.size());
        EXPECT_EQ(text.substr(text.size() - end.size()), end);
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'),
                  static_cast<std::ptrdiff_t>(records + 2));
        const LoadReport report = testing::LoadText(ReadSRecords, text);
        EXPECT_EQ(testing::FaultLines(report), std::vector<std::string>{});
        EXPECT_EQ(testing::ImageBytes(0, records), Counting(records));
    }
}

TEST(SRecordWriter, CutsTheHeaderToOneRecord) {
    const std::string text(300, 'h');
    const std::string written = Written({{}, 0, text, {}, {}});
    const std::string first_line = written.substr(0, written.find("\r\n"));
    EXPECT_EQ(first_line.size(), srecord::kMaxRecordChars);
    EXPECT_EQ(first_line.substr(0, 4), "S0FF");
    EXPECT_EQ(testing::LoadText(ReadSRecords, written).header, std::string(252, 'h'));
}

TEST(SRecordWriter, ChoosesTheSmallestTypeAndKnowsEachTypesLargestRecord) {
    EXPECT_EQ(SmallestSRecordType(0), 1);
    EXPECT_EQ(SmallestSRecordType(0xFFFF), 1);
    EXPECT_EQ(SmallestSRecordType(0x10000), 2);
    EXPECT_EQ(SmallestSRecordType(0xFFFFFF), 2);
    EXPECT_EQ(SmallestSRecordType(0x1000000), 3);
    EXPECT_EQ(SmallestSRecordType(0xFFFFFFFF), 3);
    EXPECT_EQ(SmallestSRecordType(0x100000000), 0);
    EXPECT_EQ(MaxSRecordBytes(1), 252u);
    EXPECT_EQ(MaxSRecordBytes(2), 251u);
    EXPECT_EQ(MaxSRecordBytes(3), 250u);
}

// ---- Errors -------------------------------------------------------------------------------

struct ErrorCase {
    const char* name;
    SRecordLayout layout;
    std::uint64_t highest_address;
    std::optional<DataRun> data;  // written after a first full record at 0; the end follows it
    std::optional<std::uint64_t> start;
    Reason reason;
    std::string text;
};

void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.name;
}

class SRecordWriterErrors : public ::testing::TestWithParam<ErrorCase> {};

// Each error is thrown with its reason and a text for the user, before the call that finds it
// writes anything: the constructor leaves the file empty, WriteData and WriteEnd keep only the
// record of the first call.
TEST_P(SRecordWriterErrors, AreThrownWithTheirReasonBeforeWriting) {
    const ErrorCase& c = GetParam();
    testing::TempDir dir;
    const std::string path = dir / "out.srec";
    std::optional<SRecordLayoutError> error;
    std::optional<int> type;
    {
        TextOutputFile output(path, FileIdentity{});
        try {
            SRecordWriter writer(output, c.layout, c.highest_address);
            type = writer.data_type();
            writer.WriteData(0, Counting(16));
            if (c.data) writer.WriteData(c.data->address, c.data->bytes);
            writer.WriteEnd(c.start);
        } catch (const SRecordLayoutError& thrown) {
            error = thrown;
        }
        output.Close();
    }
    ASSERT_TRUE(error) << "nothing was thrown";
    EXPECT_EQ(error->reason(), c.reason);
    EXPECT_EQ(std::string(error->what()), c.text);
    const std::string written = testing::ReadText(path);
    if (!type) {
        EXPECT_EQ(written, "");
    } else if (*type == 1) {
        EXPECT_EQ(written, CrLfLines({"S1130000000102030405060708090A0B0C0D0E0F74"}));
    } else {
        ASSERT_EQ(*type, 3);
        EXPECT_EQ(written, CrLfLines({"S31500000000000102030405060708090A0B0C0D0E0F72"}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, SRecordWriterErrors,
    ::testing::Values(
        ErrorCase{"TypeFour",
                  Layout(4, 16),
                  0,
                  {},
                  {},
                  Reason::kUnknownType,
                  "the S-record data type is 1, 2 or 3 (S1, S2, S3), or 0 for the smallest that "
                  "holds the addresses; not 4"},
        ErrorCase{"NegativeType",
                  Layout(-1, 16),
                  0,
                  {},
                  {},
                  Reason::kUnknownType,
                  "the S-record data type is 1, 2 or 3 (S1, S2, S3), or 0 for the smallest that "
                  "holds the addresses; not -1"},
        ErrorCase{"ForcedS1BelowTheHighestAddress",
                  Layout(1, 16),
                  0x10000,
                  {},
                  {},
                  Reason::kTypeTooSmall,
                  "S1 records hold addresses up to 0x0000FFFF; the address 0x00010000 needs S2"},
        ErrorCase{"ForcedS2BelowTheHighestAddress",
                  Layout(2, 16),
                  0x08000000,
                  {},
                  {},
                  Reason::kTypeTooSmall,
                  "S2 records hold addresses up to 0x00FFFFFF; the address 0x08000000 needs S3"},
        ErrorCase{"NoRecordBytes",
                  Layout(0, 0),
                  0,
                  {},
                  {},
                  Reason::kRecordBytes,
                  "an S1 record holds 1 to 252 data bytes, not 0"},
        ErrorCase{"MoreThanAnS1RecordHolds",
                  Layout(1, 253),
                  0,
                  {},
                  {},
                  Reason::kRecordBytes,
                  "an S1 record holds 1 to 252 data bytes, not 253"},
        ErrorCase{"MoreThanAnS2RecordHolds",
                  Layout(2, 252),
                  0,
                  {},
                  {},
                  Reason::kRecordBytes,
                  "an S2 record holds 1 to 251 data bytes, not 252"},
        ErrorCase{"MoreThanTheChosenS3RecordHolds",
                  Layout(0, 251),
                  0x08000000,
                  {},
                  {},
                  Reason::kRecordBytes,
                  "an S3 record holds 1 to 250 data bytes, not 251"},
        ErrorCase{"HighestAddressPast32Bits",
                  Layout(0, 16),
                  0x100000000,
                  {},
                  {},
                  Reason::kPast32Bits,
                  "the address 0x0100000000 is past 0xFFFFFFFF, the highest address S-records "
                  "hold"},
        ErrorCase{"DataPastTheTypesAddresses",
                  Layout(0, 16),
                  0xFFFF,
                  DataRun{0xFFFE, Counting(3)},
                  {},
                  Reason::kTypeTooSmall,
                  "S1 records hold addresses up to 0x0000FFFF; the address 0x00010000 needs S2"},
        ErrorCase{"DataPast32Bits",
                  Layout(0, 16),
                  0xFFFFFFFF,
                  DataRun{0xFFFFFFFF, Counting(2)},
                  {},
                  Reason::kPast32Bits,
                  "the address 0x0100000000 is past 0xFFFFFFFF, the highest address S-records "
                  "hold"},
        ErrorCase{"DataFarPast32Bits",
                  Layout(0, 16),
                  0xFFFFFFFF,
                  DataRun{~0ull, Counting(2)},
                  {},
                  Reason::kPast32Bits,
                  "the address 0xFFFFFFFFFFFFFFFF is past 0xFFFFFFFF, the highest address "
                  "S-records hold"},
        ErrorCase{"StartPastTheTypesAddresses",
                  Layout(0, 16),
                  0xFF,
                  {},
                  0x08000131,
                  Reason::kTypeTooSmall,
                  "S1 records hold addresses up to 0x0000FFFF; the start address 0x08000131 "
                  "needs S3"},
        ErrorCase{"StartPast32Bits",
                  Layout(3, 16),
                  0xFF,
                  {},
                  0x100000000,
                  Reason::kPast32Bits,
                  "the start address 0x0100000000 is past 0xFFFFFFFF, the highest address "
                  "S-records hold"}));

TEST(SRecordWriter, RefusesCallsOutOfOrder) {
    testing::TempDir dir;
    TextOutputFile output(dir / "out.srec", FileIdentity{});
    SRecordWriter writer(output, {}, 0xFFFF);
    writer.WriteData(0x10, Counting(4));
    EXPECT_THROW(writer.WriteData(0x13, Counting(1)), std::logic_error);  // overlaps
    EXPECT_THROW(writer.WriteData(0x0F, Counting(1)), std::logic_error);  // descends
    EXPECT_THROW(writer.WriteHeader("late"), std::logic_error);
    writer.WriteData(0x14, Counting(1));  // goes on where the data ended
    writer.WriteEnd({});
    EXPECT_THROW(writer.WriteData(0x20, Counting(1)), std::logic_error);
    EXPECT_THROW(writer.WriteEnd({}), std::logic_error);
    output.Close();
    EXPECT_EQ(testing::ReadText(dir / "out.srec"),
              CrLfLines({"S10800100001020300E1", "S5030001FB", "S9030000FC"}));
}

// ---- Read back ------------------------------------------------------------------------------

// A random layout and data within the 2 MiB the strict reader's image holds: a forced type or
// not, a record size from 1 to the most, runs of any size with gaps of none (a run handed over in
// pieces), a few bytes, or many, a header or none, a start address or none.
struct RandomWriting {
    Writing writing;
    std::uint64_t lowest = 0;
    int type = 0;  // the type the writer should choose
};

RandomWriting MakeRandomWriting(std::mt19937_64& random) {
    const auto below = [&](std::uint64_t bound) { return random() % bound; };
    RandomWriting made;
    Writing& w = made.writing;
    w.layout.data_type = static_cast<int>(below(4));
    // The widest addresses the data may take: the forced type's, or any type's when the writer
    // chooses.
    const int widest =
        w.layout.data_type == 0 ? static_cast<int>(1 + below(3)) : w.layout.data_type;

    std::vector<std::uint64_t> gaps;
    std::vector<std::size_t> sizes;
    std::uint64_t extent = 0;
    const auto runs = 1 + below(6);
    do {  // until the data fits the addresses
        gaps.clear();
        sizes.clear();
        extent = 0;
        for (std::uint64_t i = 0; i < runs; ++i) {
            const std::uint64_t kind = below(4);
            gaps.push_back(i == 0 ? 0 : kind == 0 ? 0 : kind == 1 ? 1 + below(40) : below(5000));
            sizes.push_back(below(3) == 0 ? 1 + below(8) : 1 + below(below(5) == 0 ? 70000 : 3000));
            extent += gaps.back() + sizes.back();
        }
    } while (extent > srecord::HighestAddress(widest) + 1);
    const std::uint64_t top = srecord::HighestAddress(widest) + 1 - extent;
    switch (below(4)) {
        case 0:
            made.lowest = 0;
            break;
        case 1:  // the data ends at the type's last address
            made.lowest = top;
            break;
        default:
            made.lowest = below(top + 1);
            break;
    }
    std::uint64_t address = made.lowest;
    for (std::size_t i = 0; i < runs; ++i) {
        address += gaps[i];
        Bytes bytes(sizes[i]);
        for (auto& byte : bytes)
            byte = static_cast<std::uint8_t>(random());
        w.runs.push_back({address, std::move(bytes)});
        address += sizes[i];
    }
    w.highest_address = address - 1;
    if (below(2) == 0) {
        w.start = below(srecord::HighestAddress(widest) + 1);
        w.highest_address = std::max(w.highest_address, *w.start);
    }
    if (below(2) == 0) {
        std::string header(below(300), ' ');
        for (char& c : header)
            c = static_cast<char>(0x20 + below(0x5F));
        w.header = header;
    }
    made.type =
        w.layout.data_type != 0 ? w.layout.data_type : SmallestSRecordType(w.highest_address);
    const std::size_t most = MaxSRecordBytes(made.type);
    switch (below(4)) {
        case 0:
            w.layout.record_bytes = 1 + below(16);
            break;
        case 1:
            w.layout.record_bytes = most;
            break;
        case 2:
            w.layout.record_bytes = 16;
            break;
        default:
            w.layout.record_bytes = 1 + below(most);
            break;
    }
    return made;
}

// The same data handed over in random pieces, each run cut anywhere.
Writing InPieces(const Writing& writing, std::mt19937_64& random) {
    Writing pieces = writing;
    pieces.runs.clear();
    for (const DataRun& run : writing.runs) {
        for (std::size_t at = 0; at < run.bytes.size();) {
            const std::size_t size = std::min<std::size_t>(run.bytes.size() - at,
                                                           1 + random() % (random() % 2 ? 7 : 900));
            pieces.runs.push_back(
                {run.address + at, Bytes(run.bytes.begin() + at, run.bytes.begin() + at + size)});
            at += size;
        }
    }
    return pieces;
}

// Every line is a record in upper-case digits ending CR LF; every data record is of the chosen
// type, and its data lies between two multiples of the record size.
void ExpectRecordsCutAtMultiples(const std::string& text, int type, std::size_t record_bytes) {
    std::size_t data_records = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find("\r\n", at);
        ASSERT_NE(end, std::string::npos) << "a line without CR LF";
        const std::string line = text.substr(at, end - at);
        at = end + 2;
        ASSERT_GE(line.size(), 4u);
        ASSERT_EQ(line[0], 'S');
        ASSERT_EQ(line.find_first_not_of("0123456789ABCDEF", 1), std::string::npos) << line;
        const int line_type = line[1] - '0';
        ASSERT_FALSE(srecord::IsData(line_type) && line_type != type) << line;
        if (line_type != type) continue;
        ++data_records;
        const std::size_t address_digits = 2 * srecord::kAddressBytes[type];
        const std::uint64_t address = std::stoull(line.substr(4, address_digits), nullptr, 16);
        const std::size_t size = (line.size() - 4 - address_digits - 2) / 2;
        ASSERT_GE(size, 1u) << line;
        ASSERT_LE(size, record_bytes) << line;
        ASSERT_EQ(address / record_bytes, (address + size - 1) / record_bytes) << line;
    }
    EXPECT_GT(data_records, 0u);
}

TEST(SRecordWriter, RandomLayoutsReadBackByTheStrictReader) {
    std::mt19937_64 random(20261215);
    for (int round = 0; round < 60; ++round) {
        const RandomWriting made = MakeRandomWriting(random);
        const Writing& writing = made.writing;
        SCOPED_TRACE("round " + std::to_string(round) + ": type " +
                     std::to_string(writing.layout.data_type) + ", record bytes " +
                     std::to_string(writing.layout.record_bytes) + ", from " +
                     AddressText(made.lowest));
        const std::string text = Written(writing);
        ExpectRecordsCutAtMultiples(text, made.type, writing.layout.record_bytes);
        EXPECT_EQ(Written(InPieces(writing, random)), text);

        const LoadReport report = testing::LoadText(ReadSRecords, text, made.lowest);
        EXPECT_EQ(testing::FaultLines(report), std::vector<std::string>{});
        EXPECT_FALSE(report.outside_image);
        std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges;
        for (const DataRun& run : writing.runs) {
            const std::uint64_t last = run.address + run.bytes.size() - 1;
            if (!ranges.empty() && ranges.back().second + 1 == run.address) {
                ranges.back().second = last;
            } else {
                ranges.emplace_back(run.address, last);
            }
            EXPECT_EQ(testing::ImageBytes(run.address - made.lowest, run.bytes.size()), run.bytes);
        }
        EXPECT_EQ(testing::Ranges(report), ranges);
        EXPECT_EQ(report.start_address, writing.start.value_or(0));
        EXPECT_EQ(report.header,
                  writing.header ? std::optional(writing.header->substr(0, 252)) : std::nullopt);
    }
}

// ---- Read back by objcopy and srec_cat ------------------------------------------------------

bool RunQuietly(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

class SRecordWriterPeers : public ::testing::Test {
  protected:
    void SetUp() override {
#if defined(_WIN32)
        GTEST_SKIP() << "objcopy and srec_cat are run on Linux only";
#endif
        for (const char* tool : {"objcopy", "srec_cat"}) {
            if (!RunQuietly(std::string("command -v ") + tool)) {
                GTEST_SKIP() << tool << " is not installed (Debian: binutils, srecord)";
            }
        }
    }

    // Runs a peer that must say nothing on its error output either (srec_cat warns there of a
    // count record that does not match).
    void RunPeer(const std::string& command) {
        const std::string errors = dir_ / "errors";
        ASSERT_EQ(std::system((command + " 2>" + errors).c_str()), 0) << command;
        // A file without a header is still right: the header record is optional. srec_cat wraps
        // its messages near 80 columns, where a long path moves the break, so the warning is
        // compared with every run of blanks as one space.
        std::string said = Collapsed(testing::ReadText(errors));
        const std::string no_header = ": 1: warning: no header record";
        if (said.ends_with(no_header) && said.find(": warning: ") == said.rfind(": warning: "))
            said.clear();
        EXPECT_EQ(said, "") << command;
    }

    // The text with every run of spaces, tabs and line ends as one space, and none at the ends.
    static std::string Collapsed(std::string_view text) {
        std::string collapsed;
        bool blank = false;
        for (const char c : text) {
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                blank = true;
                continue;
            }
            if (blank && !collapsed.empty()) collapsed += ' ';
            blank = false;
            collapsed += c;
        }
        return collapsed;
    }

    testing::TempDir dir_;
};

// Headers or none, every type, record sizes from 1 to the most, runs that start and end between
// multiples of the record size, gaps inside one record's span, S6.
std::vector<Writing> PeerWritings() {
    return {
        {{}, 0x3FF, "peers", {{0x20, Counting(0x3E0)}}, 0x20},
        {Layout(0, 24),
         0x2FFF,
         "x",
         {{0x13, Counting(0x100)}, {0x118, Counting(0x10)}, {0x200, Counting(0x2E00)}},
         0x2FFF},
        {Layout(0, 1), 0x10FFF, {}, {{0xFF00, Counting(0x200)}, {0x10F00, Counting(0x100)}}, {}},
        {Layout(1, 1), 0xFFFF, {}, {{0, Counting(0x10000)}}, {}},
        {Layout(3, 250),
         0x08020000,
         {},
         {{0x08000000, Counting(0x10000)}, {0x08010007, Counting(0xFFF9)}, {0x08020000, {1}}},
         0x08000131},
        {Layout(0, 37), 0xFFFFFFFF, "top", {{0xFFFFF000, Counting(0x1000)}}, {}},
        {Layout(2, 251), 0x1FFF, {}, {{3, Counting(0x1000)}, {0x1003, Counting(0x1000)}}, {}},
    };
}

TEST_F(SRecordWriterPeers, ObjcopyAndSrecCatReadTheSameBytes) {
    const std::vector<Writing> writings = PeerWritings();
    for (std::size_t i = 0; i < writings.size(); ++i) {
        SCOPED_TRACE("writing " + std::to_string(i));
        const Writing& writing = writings[i];
        const std::uint64_t lowest = writing.runs.front().address;
        const std::uint64_t end = writing.runs.back().address + writing.runs.back().bytes.size();
        Bytes expected(end - lowest, 0xFF);
        for (const DataRun& run : writing.runs)
            std::copy(run.bytes.begin(), run.bytes.end(),
                      expected.begin() + (run.address - lowest));

        const std::string srec = dir_ / "data.srec";
        testing::WriteFile(srec, Written(writing));
        const std::string by_objcopy = dir_ / "objcopy.bin";
        const std::string by_srec_cat = dir_ / "srec_cat.bin";
        RunPeer("objcopy -I srec -O binary --gap-fill 0xFF " + srec + " " + by_objcopy);
        RunPeer("srec_cat " + srec + " -offset -" + std::to_string(lowest) + " -fill 0xFF 0 " +
                std::to_string(expected.size()) + " -o " + by_srec_cat + " -binary");
        EXPECT_EQ(testing::ReadBytes(by_objcopy), expected);
        EXPECT_EQ(testing::ReadBytes(by_srec_cat), expected);
    }
}

// The lines after the header, without their CRs.
std::string AfterTheHeader(const std::string& text) {
    std::string lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string line = text.substr(at, end - at);
        at = end + 1;
        std::erase(line, '\r');
        if (!line.starts_with("S0")) lines += line + "\n";
    }
    return lines;
}

// srec_cat told to align its records to the record size rewrites the file as it was: the same
// data, count and start records, cut at the same addresses.
TEST_F(SRecordWriterPeers, SrecCatAlignedToTheRecordSizeWritesTheSameRecords) {
    const std::vector<Writing> writings = PeerWritings();
    for (std::size_t i = 0; i < writings.size(); ++i) {
        SCOPED_TRACE("writing " + std::to_string(i));
        const Writing& writing = writings[i];
        const int type = writing.layout.data_type != 0
                             ? writing.layout.data_type
                             : SmallestSRecordType(writing.highest_address);
        const std::string ours = Written(writing);
        const std::string srec = dir_ / "data.srec";
        const std::string again = dir_ / "again.srec";
        testing::WriteFile(srec, ours);
        RunPeer("srec_cat " + srec + " -o " + again +
                " -motorola -address-length=" + std::to_string(srecord::kAddressBytes[type]) +
                " -output_block_size=" + std::to_string(writing.layout.record_bytes) +
                " -output_block_alignment");
        EXPECT_EQ(AfterTheHeader(testing::ReadText(again)), AfterTheHeader(ours));
    }
}

}  // namespace
}  // namespace binquelm
