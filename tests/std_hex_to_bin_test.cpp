#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "formats/hex_dump/reader.h"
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

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

Bytes FF(std::size_t count) {
    return Bytes(count, 0xFF);
}

Bytes Zeros(std::size_t count) {
    return Bytes(count, 0x00);
}

struct ReadCase {
    const char* name;
    std::string text;
    Bytes output;
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class StdHexToBinExamples : public ::testing::TestWithParam<ReadCase> {};

TEST_P(StdHexToBinExamples, GiveTheseBytes) {
    const auto outcome = testing::Convert(direction::kStdHexToBin, GetParam().text);
    ASSERT_EQ(outcome.failure, "");
    ASSERT_TRUE(outcome.output);
    EXPECT_EQ(*outcome.output, GetParam().output);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, StdHexToBinExamples,
    ::testing::Values(
        ReadCase{"Empty", "", {}},
        ReadCase{"WithSeparators", CrLfLines({"000010: 41 42"}),
                 Concat({FF(16), BytesOf({0x41, 0x42}), Zeros(14)})},
        ReadCase{"WithoutSeparators", CrLfLines({"000010:4142"}),
                 Concat({FF(16), BytesOf({0x41, 0x42}), Zeros(14)})},
        ReadCase{"OnlyAnAddressAndAColon", CrLfLines({"000000:"}), Zeros(16)},
        ReadCase{"FurtherColonIsTheDigitMinusOne", CrLfLines({"000000: 41:42"}),
                 Concat({BytesOf({0x41, 0xF4, 0x02}), Zeros(13)})},
        ReadCase{"AddressFromTheLettersOfWords", CrLfLines({"Address: 41 42"}),
                 Concat({FF(0xADDE), BytesOf({0x41, 0x42}), Zeros(14)})},
        ReadCase{"LowerCase", CrLfLines({"000010: 4a 4b"}),
                 Concat({FF(16), BytesOf({0x4A, 0x4B}), Zeros(14)})},
        ReadCase{"NineDigitAddressWraps", CrLfLines({"100000010: 41"}),
                 Concat({FF(16), BytesOf({0x41}), Zeros(15)})},
        ReadCase{"NegativeAddressDropsBytesBelowZero",
                 CrLfLines({"FFFFFFF8:  01 02 03 04 05 06 07 08-09 0A 0B 0C 0D 0E 0F 10"}),
                 Counting(8, 9)},
        ReadCase{"LinesWithoutAnAddressStoreNothing",
                 CrLfLines({"41 42 43", ": 41", "-: 41", "xyz:41"}),
                 {}},
        ReadCase{"GapBetweenLinesStaysFF", CrLfLines({"000000: 01", "000020: 02"}),
                 Concat({BytesOf({0x01}), Zeros(15), FF(16), BytesOf({0x02}), Zeros(15)})},
        ReadCase{"AnyOrderAndLaterLinesOverwrite", CrLfLines({"000008: 41", "000000: 42"}),
                 Concat({BytesOf({0x42}), Zeros(23)})},
        ReadCase{"OnlyThirtyTwoCharactersAfterTheColon",
                 CrLfLines({"000000: " + std::string(32, '1') + " 22 33"}), Bytes(16, 0x11)}),
    [](const auto& info) { return std::string(info.param.name); });

// How the lines reach the reader: line ends, Ctrl-Z, no final line break.
INSTANTIATE_TEST_SUITE_P(
    TextInput, StdHexToBinExamples,
    ::testing::Values(ReadCase{"CrLf", "000000: 41\r\n000010: 42\r\n",
                               Concat({BytesOf({0x41}), Zeros(15), BytesOf({0x42}), Zeros(15)})},
                      ReadCase{"NoFinalLineBreak", "000000: 41\r\n000010: 42",
                               Concat({BytesOf({0x41}), Zeros(15), BytesOf({0x42}), Zeros(15)})},
                      ReadCase{"LoneCrDropped", "0000\r10: 41\n",
                               Concat({FF(16), BytesOf({0x41}), Zeros(15)})},
                      ReadCase{"CtrlZEndsTheText",
                               "000000: 41\r\n\x1A"
                               "000010: 42\r\n",
                               Concat({BytesOf({0x41}), Zeros(15)})},
                      ReadCase{"CtrlZEndsTheLine",
                               "000000: 41\x1A"
                               "42\r\n",
                               Concat({BytesOf({0x41}), Zeros(15)})}),
    [](const auto& info) { return std::string(info.param.name); });

// Dumps written by this program read back: exactly for whole lines, and for a short last line
// with the extra bytes its character column gives.
TEST(StdHexToBin, ReadsBackWhatTheDumpWriterWrote) {
    Bytes random_bytes(3 * 65536 + 4096);
    std::mt19937 random(7);
    for (auto& byte : random_bytes)
        byte = static_cast<std::uint8_t>(random());
    const Bytes hello = BytesOf({'H', 'e', 'l', 'l', 'o'});
    const Bytes example = Concat({BytesOf({'H', 'e', 'l', 'l', 'o', ',', ' ', 'w', 'o', 'r', 'l',
                                           'd', '!', 0x00, 0x01, 0x02}),
                                  BytesOf({'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J'})});
    const struct {
        const char* name;
        Bytes input;
        Bytes output;
    } cases[] = {
        {"empty", {}, {}},
        {"all byte values", Counting(4096), Counting(4096)},
        {"random", random_bytes, random_bytes},
        {"whole image", Counting(kMemoryImageSize, 5), Counting(kMemoryImageSize, 5)},
        {"Hello", hello, Concat({hello, BytesOf({0x0E}), Zeros(10)})},
        {"two lines", example, Concat({example, BytesOf({0xAB, 0xCD, 0xEF}), Zeros(3)})},
        {"A:B", BytesOf({'A', ':', 'B'}),
         Concat({BytesOf({0x41, 0x3A, 0x42, 0x9F, 0x0B}), Zeros(11)})},
    };
    for (const auto& c : cases) {
        const auto dump = testing::Convert(direction::kBinToStdHex, c.input);
        ASSERT_TRUE(dump.output) << c.name;
        const auto back = testing::Convert(direction::kStdHexToBin, *dump.output);
        EXPECT_EQ(back.failure, "") << c.name;
        EXPECT_TRUE(back.output == c.output) << c.name;
    }
}

TEST(StdHexToBin, ShowsACountAfterEveryLineAndNeverReady) {
    using R = Repaint;
    EXPECT_EQ(
        testing::Convert(direction::kStdHexToBin, CrLfLines({"000000: 41", "", "junk"})).status,
        (std::vector<StatusEvent>{{"Подождите...", R::kWindow},
                                  {"Обработано 1 строк", R::kStatusLine},
                                  {"Обработано 2 строк", R::kStatusLine},
                                  {"Обработано 3 строк", R::kStatusLine}}));
    EXPECT_EQ(testing::Convert(direction::kStdHexToBin, std::string()).status,
              (std::vector<StatusEvent>{{"Подождите...", R::kWindow}}));
}

struct RefusalCase {
    const char* name;
    std::vector<std::string> lines;
    std::string failure;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class StdHexToBinRefusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(StdHexToBinRefusals, LeaveTheOutputEmpty) {
    const auto& c = GetParam();
    const auto outcome = testing::Convert(direction::kStdHexToBin, CrLfLines(c.lines));
    EXPECT_EQ(outcome.failure, c.failure);
    ASSERT_TRUE(outcome.output);
    EXPECT_TRUE(outcome.output->empty());
    // The refused line is not counted.
    EXPECT_EQ(outcome.status.size(), c.lines.size());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StdHexToBinRefusals,
    ::testing::Values(
        RefusalCase{"LineAt2MiB",
                    {"200000: 41"},
                    "Line 1 puts data at 0x200000 to 0x20000F, outside the 2 MiB image (0x0 to "
                    "0x1FFFFF); the output was left empty"},
        RefusalCase{"LineRunningPastTheImage",
                    {"000000: 41", "1FFFF1: 41"},
                    "Line 2 puts data at 0x1FFFF1 to 0x200000, outside the 2 MiB image (0x0 to "
                    "0x1FFFFF); the output was left empty"},
        RefusalCase{"LargestAddress",
                    {"7FFFFFF8: 41"},
                    "Line 1 puts data at 0x7FFFFFF8 to 0x80000007, outside the 2 MiB image (0x0 "
                    "to 0x1FFFFF); the output was left empty"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StdHexToBin, TheLastLineOfTheImageIsAccepted) {
    const auto outcome =
        testing::Convert(direction::kStdHexToBin, CrLfLines({"1FFFF0: 41", "80000000: 42"}));
    EXPECT_EQ(outcome.failure, "");
    EXPECT_TRUE(outcome.output == Concat({FF(0x1FFFF0), BytesOf({0x41}), Zeros(15)}));
}

TEST(StdHexToBin, RefusesTheDumpOfAFileLargerThanTheImage) {
    const auto dump = testing::Convert(direction::kBinToStdHex, Counting(kMemoryImageSize + 16));
    ASSERT_TRUE(dump.output);
    const auto back = testing::Convert(direction::kStdHexToBin, *dump.output);
    EXPECT_EQ(back.failure,
              "Line 131073 puts data at 0x200000 to 0x20000F, outside the 2 MiB image (0x0 to "
              "0x1FFFFF); the output was left empty");
    EXPECT_TRUE(back.output && back.output->empty());
    ASSERT_FALSE(back.status.empty());
    EXPECT_EQ(back.status.back().text, "Обработано 131072 строк");
}

// Whatever the lines hold, the reader either stays inside the image or refuses the line.
TEST(HexDumpReader, RandomLinesStayInsideTheImage) {
    std::mt19937 random(54321);
    const std::string alphabet = ":0123456789ABCDEFabcdefG -";
    HexDumpReader reader(MemoryImage());
    for (int i = 0; i < 50000; ++i) {
        std::string line;
        const auto length = random() % 60;
        for (std::size_t k = 0; k < length; ++k)
            line += alphabet[random() % alphabet.size()];
        try {
            reader.ReadLine(line);
        } catch (const ConversionError&) {
        }
        ASSERT_LE(reader.extent(), kMemoryImageSize) << line;
    }
    EXPECT_EQ(reader.lines(), 50000u);
}

}  // namespace
}  // namespace binquelm
