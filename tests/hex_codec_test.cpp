#include "base/hex_codec.h"
#include "base/hex_simd.h"
#include "base/swar.h"

#include <gtest/gtest.h>

#include <string>

namespace binquelm {
namespace {

struct HexToIntCase {
    std::string text;
    std::int32_t value;
};

void PrintTo(const HexToIntCase& c, std::ostream* os) {
    *os << c.text;
}

class HexToIntTest : public ::testing::TestWithParam<HexToIntCase> {};

TEST_P(HexToIntTest, ReadsDigitsAndCountsOthersAsMinusOne) {
    EXPECT_EQ(HexToInt(GetParam().text), GetParam().value) << "text: " << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Values, HexToIntTest,
    ::testing::Values(HexToIntCase{"", 0}, HexToIntCase{"FF", 255}, HexToIntCase{"0200", 512},
                      HexToIntCase{"G", -1}, HexToIntCase{"1G", 15}, HexToIntCase{"ff", -17},
                      HexToIntCase{"FFFFFFFF", -1}, HexToIntCase{"80000000", INT32_MIN},
                      HexToIntCase{"7FFFFFFF", INT32_MAX}, HexToIntCase{"100000010", 0x10},
                      HexToIntCase{"1234567", 0x1234567}, HexToIntCase{":", -1},
                      HexToIntCase{"G0", -16}, HexToIntCase{"\xFF", -1}));

struct IntToHexEvenCase {
    std::int32_t value;
    std::string text;
};

void PrintTo(const IntToHexEvenCase& c, std::ostream* os) {
    *os << c.value;
}

class IntToHexEvenTest : public ::testing::TestWithParam<IntToHexEvenCase> {};

TEST_P(IntToHexEvenTest, WritesAnEvenNumberOfUpperCaseDigits) {
    EXPECT_EQ(IntToHexEven(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Values, IntToHexEvenTest,
    ::testing::Values(IntToHexEvenCase{0, "00"}, IntToHexEvenCase{5, "05"},
                      IntToHexEvenCase{255, "FF"}, IntToHexEvenCase{256, "0100"},
                      IntToHexEvenCase{0x12345, "012345"}, IntToHexEvenCase{4095, "0FFF"},
                      IntToHexEvenCase{65535, "FFFF"}, IntToHexEvenCase{INT32_MAX, "7FFFFFFF"}));

struct ChecksumCase {
    std::string body;
    std::string checksum;
};

void PrintTo(const ChecksumCase& c, std::ostream* os) {
    *os << c.body;
}

class HexChecksumTest : public ::testing::TestWithParam<ChecksumCase> {};

TEST_P(HexChecksumTest, MakesTheBodySumToZero) {
    EXPECT_EQ(HexChecksum(GetParam().body), GetParam().checksum) << "body: " << GetParam().body;
}

INSTANTIATE_TEST_SUITE_P(
    Values, HexChecksumTest,
    ::testing::Values(ChecksumCase{"020000040000", "FA"}, ChecksumCase{"020000040001", "F9"},
                      ChecksumCase{"00000001", "FF"}, ChecksumCase{"", "00"},
                      ChecksumCase{"0100000041", "BE"},
                      ChecksumCase{"10000000" + std::string(32, 'F'), "00"},
                      ChecksumCase{"10000000000102030405060708090A0B0C0D0E0F", "78"},
                      // A lone last digit counts with its own value; bad digits count as -1.
                      ChecksumCase{"0100000041F", "AF"}, ChecksumCase{"G0", "10"}));

TEST(HexTables, AgreeWithTheRoutines) {
    for (int v = 0; v < 256; ++v) {
        const std::string pair{kHexPairs[v].high, kHexPairs[v].low};
        EXPECT_EQ(pair, IntToHexEven(v));
        EXPECT_EQ(HexToInt(pair), v);
    }
    for (int c = 0; c < 256; ++c) {
        EXPECT_EQ(kHexDigitValue[c], HexToInt(std::string(1, static_cast<char>(c)))) << c;
        // The readers' table sees the character as upper-cased (only a to z change).
        const char upper =
            c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : static_cast<char>(c);
        EXPECT_EQ(kHexDigitValueAnyCase[c], HexToInt(std::string(1, upper))) << c;
    }
}

TEST(AppendHexBytes, GivesTheTableDigitsForEveryByteAndLength) {
    std::uint8_t bytes[256 + 7];
    for (int i = 0; i < 256 + 7; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 151 + 3);
    for (std::size_t offset = 0; offset < 4; ++offset) {
        for (std::size_t count : {0u, 1u, 3u, 4u, 5u, 16u, 255u, 256u}) {
            std::string expected;
            for (std::size_t i = 0; i < count; ++i)
                expected += IntToHexEven(bytes[offset + i]);
            char out[2 * (256 + 7)];
            const char* end = AppendHexBytes(out, bytes + offset, count);
            EXPECT_EQ(std::string(static_cast<const char*>(out), end), expected)
                << offset << " " << count;
        }
    }
    // Every byte value in every lane of a quad.
    for (int v = 0; v < 256; ++v) {
        const std::uint8_t quad[4] = {static_cast<std::uint8_t>(v), 0x00, 0xFF,
                                      static_cast<std::uint8_t>(255 - v)};
        char out[8];
        AppendHexQuad(out, quad);
        EXPECT_EQ(std::string(out, 8), IntToHexEven(v) + "00FF" + IntToHexEven(255 - v));
    }
}

// Every character in every position of the word, among digits of both cases: the word decodes
// exactly where the character is a digit, to the bytes the digit table gives.
TEST(DecodeHexWord, AgreesWithTheDigitTableForEveryCharacterInEveryPlace) {
    const std::string around = "0aF97bE1";
    for (int code = 0; code < 256; ++code) {
        for (std::size_t place = 0; place < 8; ++place) {
            std::string chars = around;
            chars[place] = static_cast<char>(code);
            std::uint64_t word = 0;
            for (std::size_t i = 0; i < 8; ++i)
                word |= std::uint64_t{static_cast<unsigned char>(chars[i])} << (8 * i);
            std::uint32_t bytes = 0;
            const bool decoded = DecodeHexWord(word, bytes);
            ASSERT_EQ(decoded, IsHexDigit(static_cast<char>(code))) << code << " at " << place;
            if (!decoded) continue;
            for (std::size_t pair = 0; pair < 4; ++pair) {
                const int expected =
                    HexDigitValue(chars[2 * pair]) << 4 | HexDigitValue(chars[2 * pair + 1]);
                ASSERT_EQ(bytes >> (8 * pair) & 0xFF, static_cast<std::uint32_t>(expected))
                    << code << " at " << place;
            }
        }
    }
}

#if defined(__SSE2__)
// Every byte value in every lane of sixteen: the digits are the table's, and the sum is exact
// up to sixteen bytes of 0xFF.
TEST(StoreHexDigits, GivesTheTableDigitsAndTheSumForEveryByteInEveryLane) {
    for (int v = 0; v < 256; ++v) {
        for (std::size_t lane = 0; lane < 16; ++lane) {
            std::uint8_t bytes[16];
            for (std::size_t i = 0; i < 16; ++i)
                bytes[i] = static_cast<std::uint8_t>(i * 37 + 200);
            bytes[lane] = static_cast<std::uint8_t>(v);
            std::string expected;
            unsigned sum = 0;
            for (std::uint8_t byte : bytes) {
                expected += IntToHexEven(byte);
                sum += byte;
            }
            const __m128i loaded = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
            char out[32];
            StoreHexDigits(out, loaded);
            ASSERT_EQ(std::string(out, 32), expected) << v << " in lane " << lane;
            ASSERT_EQ(SixteenByteSum(loaded), sum) << v << " in lane " << lane;
        }
    }
    EXPECT_EQ(SixteenByteSum(_mm_set1_epi8(-1)), 16u * 255u);
}
#endif

}  // namespace
}  // namespace binquelm
