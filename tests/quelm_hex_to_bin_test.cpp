#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "base/hex_codec.h"
#include "both_paths.h"
#include "formats/quelm_hex/reader.h"
#include "formats/quelm_hex/record_digits.h"
#include "image/memory_image.h"
#include "io/io_error.h"
#include "job/conversion_job.h"
#include "test_support.h"

namespace binquelm {
namespace {

using testing::Bytes;
using testing::BytesOf;
using testing::Counting;
using testing::CrLfLines;
using testing::StatusEvent;

constexpr std::size_t k512K = 0x80000, k1M = 0x100000, k2M = 0x200000;

struct Patch {
    std::size_t offset;
    Bytes bytes;
};

// An image of `size` bytes, 0xFF but for the patches.
Bytes Image(std::size_t size, const std::vector<Patch>& patches) {
    Bytes image(size, 0xFF);
    for (const auto& patch : patches)
        std::copy(patch.bytes.begin(), patch.bytes.end(), image.begin() + patch.offset);
    return image;
}

const std::string kCountingRecord = ":10000000000102030405060708090A0B0C0D0E0F78";

struct ReadCase {
    const char* name;
    std::string text;
    std::size_t size;
    std::vector<Patch> patches;
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class QuelmHexToBinExamples : public ::testing::TestWithParam<ReadCase> {};

TEST_P(QuelmHexToBinExamples, GiveThisImage) {
    const auto& c = GetParam();
    testing::OnBothPaths([&] {
        const auto outcome = testing::Convert(direction::kQuelmHexToBin, c.text);
        ASSERT_EQ(outcome.failure, "");
        ASSERT_TRUE(outcome.output);
        ASSERT_EQ(outcome.output->size(), c.size);
        EXPECT_TRUE(*outcome.output == Image(c.size, c.patches));
    });
}

INSTANTIATE_TEST_SUITE_P(
    Records, QuelmHexToBinExamples,
    ::testing::Values(
        ReadCase{"Empty", "", k512K, {}},
        ReadCase{"SixteenBytes",
                 CrLfLines({":020000040000FA", kCountingRecord, ":00000001FF"}),
                 k512K,
                 {{0, Counting(16)}}},
        ReadCase{"SecondSegment",
                 CrLfLines({":020000040001F9", ":0100100041AE"}),
                 k512K,
                 {{0x10010, {0x41}}}},
        ReadCase{"LowerCase",
                 CrLfLines({":020000040001f9", ":10000000000102030405060708090a0b0c0d0e0f78"}),
                 k512K,
                 {{0x10000, Counting(16)}}},
        ReadCase{"WrongChecksumStored", CrLfLines({":0100000041FF"}), k512K, {{0, {0x41}}}},
        ReadCase{
            "CountOf17Skipped", CrLfLines({":11000000" + std::string(34, '0') + "EF"}), k512K, {}},
        ReadCase{"DataAfterEndOfFile",
                 CrLfLines({":00000001FF", ":0100000041BE"}),
                 k512K,
                 {{0, {0x41}}}},
        ReadCase{"LastByteAt7FFFFGives1MiB",
                 CrLfLines({":020000040007F3", ":01FFFF0041C0"}),
                 k1M,
                 {{0x7FFFF, {0x41}}}},
        ReadCase{"LastByteAtFFFFFGives2MiB",
                 CrLfLines({":02000004000FEB", ":01FFFF0041C0"}),
                 k2M,
                 {{0xFFFFF, {0x41}}}},
        ReadCase{"LastByteAtFFFFEGives1MiB",
                 CrLfLines({":02000004000FEB", ":01FFFE0041C1"}),
                 k1M,
                 {{0xFFFFE, {0x41}}}},
        ReadCase{"LastByteOfTheImage",
                 CrLfLines({":02000004001FDB", ":01FFFF0041C0"}),
                 k2M,
                 {{0x1FFFFF, {0x41}}}},
        ReadCase{"EmptyLineRaisesTheExtent", CrLfLines({":020000040008F2", ""}), k1M, {}},
        ReadCase{"NoEmptyLineNoExtent", CrLfLines({":020000040008F2"}), k512K, {}},
        ReadCase{"LoneColonRaisesTheExtent", CrLfLines({":020000040008F2", ":"}), k1M, {}},
        ReadCase{"OneDigitZeroCountRaisesTheExtent", CrLfLines({":020000040008F2", ":0"}), k1M, {}},
        ReadCase{"CountOf00IsSkipped", CrLfLines({":020000040008F2", ":00"}), k512K, {}},
        ReadCase{"NegativeCountLowersItsOwnExtent",
                 CrLfLines({":020000040008F2", ":G0000000"}),
                 k512K,
                 {}},
        ReadCase{
            "NegativeCountStillTakesPart", CrLfLines({":020000040008F2", ":G0100000"}), k1M, {}},
        ReadCase{
            "EmptyLineInSegment32ReachesExactly2MiB", CrLfLines({":020000040020DA", ""}), k2M, {}},
        ReadCase{"OneDigitCountStoresZeros", CrLfLines({":5"}), k512K, {{0, Bytes(5, 0x00)}}},
        ReadCase{
            "CutShortRecordStoresZeros", CrLfLines({":10000000"}), k512K, {{0, Bytes(16, 0x00)}}},
        ReadCase{"LoneDigitIsItsOwnValue",
                 CrLfLines({":0300000041F"}),
                 k512K,
                 {{0, BytesOf({0x41, 0x0F, 0x00})}}},
        ReadCase{"StartLinearAddressStoredAsData",
                 CrLfLines({kCountingRecord, ":0400000508000131BD"}),
                 k512K,
                 {{0, Counting(16)}, {0, BytesOf({0x08, 0x00, 0x01, 0x31})}}},
        ReadCase{"SegmentAddressStoredAsDataNoSegmentChange",
                 CrLfLines({":020000040001F9", ":020000021000EC", ":0100020041BC"}),
                 k512K,
                 {{0x10000, BytesOf({0x10, 0x00, 0x41})}}},
        ReadCase{"SegmentFromLastTwoDigits0800",
                 CrLfLines({":020000040800F2", ":0100000041BE"}),
                 k512K,
                 {{0, {0x41}}}},
        ReadCase{"SegmentFromLastTwoDigits0010",
                 CrLfLines({":020000040010EA", ":0100000041BE"}),
                 k2M,
                 {{0x100000, {0x41}}}},
        ReadCase{"SegmentRecordEndingBeforeCharacter12",
                 CrLfLines({":020000040001F9", ":0200000400", ":0100000041BE"}),
                 k512K,
                 {{0, {0x41}}}},
        ReadCase{"SegmentRecordWithOneDigit",
                 CrLfLines({":02000004001", ":0100000041BE"}),
                 k512K,
                 {{0x10000, {0x41}}}},
        ReadCase{"LastLineOfTheImage",
                 CrLfLines({":02000004001FDB", ":10FFF000" + std::string(32, 'A') + "00"}),
                 k2M,
                 {{0x1FFFF0, Bytes(16, 0xAA)}}},
        ReadCase{"LaterRecordsOverwrite",
                 CrLfLines({":020000004142", ":0100010043"}),
                 k512K,
                 {{0, BytesOf({0x41, 0x43})}}},
        ReadCase{"ColonTypeAndChecksumNeverRead",
                 CrLfLines({"X020000zz4142junk"}),
                 k512K,
                 {{0, BytesOf({0x41, 0x42})}}}),
    [](const auto& info) { return std::string(info.param.name); });

// How the lines reach the reader: line ends, Ctrl-Z, no final line break.
INSTANTIATE_TEST_SUITE_P(
    TextInput, QuelmHexToBinExamples,
    ::testing::Values(
        ReadCase{"CrLf", ":0100000041BE\r\n:0100010042BC\r\n", k512K, {{0, BytesOf({0x41, 0x42})}}},
        ReadCase{"Lf", ":0100000041BE\n:0100010042BC\n", k512K, {{0, BytesOf({0x41, 0x42})}}},
        ReadCase{"NoFinalLineBreak",
                 ":0100000041BE\r\n:0100010042BC",
                 k512K,
                 {{0, BytesOf({0x41, 0x42})}}},
        ReadCase{"LoneCrDropped", ":01000\r00041BE\r\n", k512K, {{0, {0x41}}}},
        ReadCase{
            "CtrlZEndsTheText", ":0100000041BE\r\n\x1A:0100010042BC\r\n", k512K, {{0, {0x41}}}},
        ReadCase{"CtrlZEndsTheLine",
                 ":02000000\x1A"
                 "4142\r\n:0100020043BA\r\n",
                 k512K,
                 {{0, BytesOf({0x00, 0x00, 0x43})}}},
        ReadCase{"TwoLineBreaksMakeAnEmptyLine", ":020000040008F2\r\n\r\n", k1M, {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusalCase {
    const char* name;
    std::vector<std::string> lines;
    std::string failure;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class QuelmHexToBinRefusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(QuelmHexToBinRefusals, LeaveTheOutputEmpty) {
    const auto& c = GetParam();
    const auto outcome = testing::Convert(direction::kQuelmHexToBin, CrLfLines(c.lines));
    EXPECT_EQ(outcome.failure, c.failure);
    EXPECT_EQ(outcome.failure_code, 0);
    ASSERT_TRUE(outcome.output);
    EXPECT_TRUE(outcome.output->empty());
    EXPECT_EQ(outcome.status, (std::vector<StatusEvent>{{"Подождите...", Repaint::kWindow}}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QuelmHexToBinRefusals,
    ::testing::Values(
        RefusalCase{"Segment32",
                    {":020000040020DA", ":0100000041BE"},
                    "Line 2 puts a byte at 0x200000, outside the 2 MiB image (0x0 to 0x1FFFFF); "
                    "the output was left empty"},
        RefusalCase{"RecordRunningPastTheImage",
                    {":02000004001FDB", ":10FFF800" + std::string(32, '0') + "00"},
                    "Line 2 puts data at 0x1FFFF8 to 0x200007, outside the 2 MiB image (0x0 to "
                    "0x1FFFFF); the output was left empty"},
        RefusalCase{"NegativeAddress",
                    {":0200G0004142"},
                    "Line 1 puts data at -0x10 to -0xF, outside the 2 MiB image (0x0 to "
                    "0x1FFFFF); the output was left empty"},
        RefusalCase{"NegativeSegment",
                    {":02000004000G", ":0100000041BE"},
                    "Line 2 puts a byte at -0x10000, outside the 2 MiB image (0x0 to 0x1FFFFF); "
                    "the output was left empty"},
        RefusalCase{"EmptyLineInSegment33",
                    {":020000040021D9", ""},
                    "Line 2 makes the image 0x210000 bytes long, more than the 2 MiB (0x200000 "
                    "bytes) it holds; the output was left empty"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QuelmHexToBin, LinesThatStoreNothingOutsideTheImageAreNotRefused) {
    // A segment record alone, a skipped count and a negative extent write nothing outside.
    const auto outcome = testing::Convert(
        direction::kQuelmHexToBin, CrLfLines({":020000040040BA", ":11000000" + std::string(34, '0'),
                                              ":00000001FF", ":02000004000G", ":G0000000"}));
    EXPECT_EQ(outcome.failure, "");
    EXPECT_TRUE(outcome.output == Bytes(k512K, 0xFF));
}

TEST(QuelmHexToBin, RefusalStopsReadingAtTheLineAndKeepsTheLastCount) {
    std::vector<std::string> lines(12, ":0100000041BE");
    lines.insert(lines.begin() + 2, ":020000040020DA");
    const auto outcome = testing::Convert(direction::kQuelmHexToBin, CrLfLines(lines));
    EXPECT_EQ(outcome.failure.rfind("Line 4 puts a byte at 0x200000", 0), 0u) << outcome.failure;
    EXPECT_EQ(outcome.status, (std::vector<StatusEvent>{{"Подождите...", Repaint::kWindow}}));

    lines.assign(12, ":0100000041BE");
    lines.insert(lines.begin() + 11, ":020000040020DA");  // line 12
    const auto after_ten = testing::Convert(direction::kQuelmHexToBin, CrLfLines(lines));
    EXPECT_EQ(after_ten.failure.rfind("Line 13 puts", 0), 0u) << after_ten.failure;
    EXPECT_EQ(after_ten.status,
              (std::vector<StatusEvent>{{"Подождите...", Repaint::kWindow},
                                        {"Обработано 10 строк", Repaint::kStatusLine}}));
    EXPECT_TRUE(after_ten.output && after_ten.output->empty());
}

TEST(QuelmHexToBin, CountsEveryTenthLineOfAnyKind) {
    using R = Repaint;
    const std::vector<std::string> kinds = {":0100000041BE", "", "garbage", ":00000001FF",
                                            ":020000040001F9"};
    std::vector<std::string> lines;
    for (int i = 0; i < 25; ++i)
        lines.push_back(kinds[i % kinds.size()]);
    EXPECT_EQ(testing::Convert(direction::kQuelmHexToBin, CrLfLines(lines)).status,
              (std::vector<StatusEvent>{{"Подождите...", R::kWindow},
                                        {"Обработано 10 строк", R::kStatusLine},
                                        {"Обработано 20 строк", R::kStatusLine},
                                        {"Готово!", R::kNone}}));
    lines.resize(9);
    const std::vector<StatusEvent> short_run{{"Подождите...", R::kWindow}, {"Готово!", R::kNone}};
    EXPECT_EQ(testing::Convert(direction::kQuelmHexToBin, CrLfLines(lines)).status, short_run);
    EXPECT_EQ(testing::Convert(direction::kQuelmHexToBin, std::string()).status, short_run);
}

TEST(QuelmHexToBin, RefillsTheImageForEveryRun) {
    EXPECT_TRUE(testing::Convert(direction::kQuelmHexToBin, CrLfLines({":0100000041BE"})).output ==
                Image(k512K, {{0, {0x41}}}));
    EXPECT_TRUE(testing::Convert(direction::kQuelmHexToBin, CrLfLines({":0100010042BC"})).output ==
                Image(k512K, {{1, {0x42}}}));
}

// Binary to Quelm hex and back gives the input padded with 0xFF, under every option pair, on the
// vector paths and on their plain twins.
TEST(QuelmHexToBin, ReadsBackWhatTheWriterWrote) {
    Bytes input = Counting(3 * 0x10000 + 5, 7);
    std::fill(input.begin() + 0x10000, input.begin() + 0x20000, 0xFF);  // a block of 0xFF
    std::fill(input.begin() + 0x20008, input.begin() + 0x20010, 0xFF);  // a line ending in 0xFF
    std::fill(input.begin() + 0x20100, input.begin() + 0x20180, 0xFF);  // whole lines of 0xFF
    Bytes large = Counting(k512K, 3);  // ends exactly at 512 KiB: read back as 1 MiB
    const struct {
        Bytes input;
        std::size_t size;
    } cases[] = {{input, k512K}, {large, k1M}, {{0x41}, k512K}};
    testing::OnBothPaths([&] {
        for (const auto& c : cases) {
            for (CompressionOptions options :
                 {CompressionOptions{true, false}, {false, false}, {false, true}, {true, true}}) {
                const auto hex = testing::Convert(direction::kBinToQuelmHex, c.input, options);
                ASSERT_TRUE(hex.output);
                const auto back = testing::Convert(direction::kQuelmHexToBin, *hex.output);
                Bytes expected = c.input;
                expected.resize(c.size, 0xFF);
                EXPECT_TRUE(back.output == expected)
                    << c.input.size() << " bytes, options " << options.OmitFFAtSegmentEnd
                    << options.OmitFFAtLineEnd;
            }
        }
    });
}

// The digit value of c as a reader of either case takes it; -1 for any other character.
int DigitOf(char c) {
    constexpr std::string_view kLower = "0123456789abcdef", kUpper = "0123456789ABCDEF";
    std::size_t at = kLower.find(c);
    if (at == std::string_view::npos) at = kUpper.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// Every character value in every place of runs of a record's digit pairs of every length up to
// a whole record of 16 bytes (each way a run falls into blocks of sixteen characters, and odd
// lengths, whose lone last character must be a digit but adds nothing), read on the vector path
// and on its plain twin: both give what the characters spell. The run is a right record with
// digits of both cases, so that its sum is 0 modulo 256 whole and some other value in part or
// once a place is changed.
TEST(QuelmHexDigitPairs, EveryCharacterInEveryPlaceReadsAsItSpells) {
    std::string record = "10FFF000";
    for (int k = 0; k < 16; ++k)
        record += IntToHexEven((k * 53 + 0x1E) & 0xFF);
    record += HexChecksum(record);
    for (std::size_t at = 0; at < record.size(); at += 3)
        record[at] = static_cast<char>(std::tolower(static_cast<unsigned char>(record[at])));
    ASSERT_EQ(record.size(), 2 * 21u);

    std::size_t sums_of_zero = 0, other_sums = 0, not_digits = 0;
    for (std::size_t length = 0; length <= record.size(); ++length) {
        for (std::size_t place = 0; place < length; ++place) {
            for (int code = 0; code < 256; ++code) {
                std::string chars = record.substr(0, length);
                chars[place] = static_cast<char>(code);
                bool digits = true;
                std::uint64_t sum = 0;
                std::vector<std::uint8_t> expected_bytes;
                for (char c : chars)
                    digits = digits && DigitOf(c) >= 0;
                for (std::size_t k = 0; digits && 2 * k + 1 < length; ++k) {
                    expected_bytes.push_back(static_cast<std::uint8_t>(DigitOf(chars[2 * k]) * 16 +
                                                                       DigitOf(chars[2 * k + 1])));
                    sum += expected_bytes.back();
                }
                if (!digits) {
                    ++not_digits;
                } else if (sum % 256 == 0) {
                    ++sums_of_zero;
                } else {
                    ++other_sums;
                }
                testing::OnBothPaths([&] {
                    // Exactly as many bytes as pairs, so that a store past them is caught by the
                    // sanitizers.
                    std::vector<std::uint8_t> bytes(length / 2);
                    const quelm_hex::DigitPairs read =
                        quelm_hex::ReadDigitPairs(chars, bytes.empty() ? nullptr : bytes.data());
                    const quelm_hex::DigitPairs summed = quelm_hex::ReadDigitPairs(chars);
                    ASSERT_EQ(read.digits, digits) << "'" << chars << "'";
                    ASSERT_EQ(summed.digits, digits) << "'" << chars << "'";
                    if (!digits) return;
                    ASSERT_EQ(read.sum, sum) << "'" << chars << "'";
                    ASSERT_EQ(summed.sum, sum) << "'" << chars << "'";
                    ASSERT_EQ(bytes, expected_bytes) << "'" << chars << "'";
                });
                if (::testing::Test::HasFatalFailure()) return;
            }
        }
    }
    EXPECT_GT(sums_of_zero, 0u);
    EXPECT_GT(other_sums, 0u);
    EXPECT_GT(not_digits, 0u);
}

// Whatever the lines hold, the reader either stays inside the image or refuses the line.
TEST(QuelmHexReader, RandomLinesStayInsideTheImage) {
    std::mt19937 random(12345);
    const std::string alphabet = ":0123456789ABCDEFabcdefG -";
    QuelmHexReader reader(MemoryImage());
    for (int i = 0; i < 50000; ++i) {
        std::string line = i % 3 == 0 ? ":" : (i % 3 == 1 ? ":02000004" : "");
        const auto length = random() % 40;
        for (std::size_t k = 0; k < length; ++k)
            line += alphabet[random() % alphabet.size()];
        try {
            reader.ReadLine(line);
        } catch (const ConversionError&) {
        }
        ASSERT_LE(reader.extent(), static_cast<std::int64_t>(kMemoryImageSize)) << line;
    }
    EXPECT_EQ(reader.lines(), 50000u);
}

}  // namespace
}  // namespace binquelm
