#include <gtest/gtest.h>

#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "base/hex_codec.h"
#include "base/vector_paths.h"
#include "formats/hex_dump/writer.h"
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

const std::string kCountingLine =
    "000000:  00 01 02 03 04 05 06 07-08 09 0A 0B 0C 0D 0E 0F   ................";

struct DumpCase {
    const char* name;
    Bytes input;
    std::vector<std::string> lines;
};

void PrintTo(const DumpCase& c, std::ostream* os) {
    *os << c.name;
}

class BinToStdHexExamples : public ::testing::TestWithParam<DumpCase> {};

TEST_P(BinToStdHexExamples, WriteTheseLines) {
    const auto outcome = testing::Convert(direction::kBinToStdHex, GetParam().input);
    ASSERT_EQ(outcome.failure, "");
    EXPECT_EQ(outcome.text(), CrLfLines(GetParam().lines));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BinToStdHexExamples,
    ::testing::Values(
        DumpCase{"Empty", {}, {}}, DumpCase{"SixteenBytes", Counting(16), {kCountingLine}},
        DumpCase{"SeventeenBytes",
                 Counting(17),
                 {kCountingLine, "000010:  10 " + std::string(45, ' ') + "  ."}},
        DumpCase{
            "TwoLineExample",
            BytesOf({'H',  'e',  'l',  'l', 'o', ',', ' ', 'w', 'o', 'r', 'l', 'd', '!',
                     0x00, 0x01, 0x02, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J'}),
            {"000000:  48 65 6C 6C 6F 2C 20 77-6F 72 6C 64 21 00 01 02   Hello, world!...",
             "000010:  41 42 43 44 45 46 47 48-49 4A " + std::string(18, ' ') + "  ABCDEFGHIJ"}},
        DumpCase{"LastLineOfEightBytesEndsInAHyphen",
                 Counting(24, 0x30),
                 {"000000:  30 31 32 33 34 35 36 37-38 39 3A 3B 3C 3D 3E 3F   0123456789:;<=>?",
                  "000010:  40 41 42 43 44 45 46 47-" + std::string(24, ' ') + "  @ABCDEFG"}},
        DumpCase{"CharacterColumn",
                 BytesOf({0x1F, 0x20, 0x7E, 0x7F, 0x80, 0xFF}),
                 {"000000:  1F 20 7E 7F 80 FF " + std::string(30, ' ') + "  . ~\x7F\x80\xFF"}},
        DumpCase{"OffsetsCount",
                 Counting(48),
                 {kCountingLine,
                  "000010:  10 11 12 13 14 15 16 17-18 19 1A 1B 1C 1D 1E 1F   ................",
                  "000020:  20 21 22 23 24 25 26 27-28 29 2A 2B 2C 2D 2E 2F    !\"#$%&'()*+,-./"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HexDumpWriter, OffsetsStartAgainAfter16MiB) {
    testing::TempDir dir;
    testing::WriteFile(dir / "in", "");
    BinaryInputFile input(dir / "in");
    TextOutputFile output(dir / "out", input.Identity());
    HexDumpWriter writer(output);
    const std::uint8_t byte = 0x41;
    for (std::uint64_t offset : {0xFFFFF0ull, 0x1000000ull, 0x1000010ull, 0x2ABCDEFull})
        writer.WriteLine(offset, {&byte, 1});
    output.Close();
    const std::string rest = std::string(45, ' ') + "  A";
    EXPECT_EQ(testing::ReadText(dir / "out"),
              CrLfLines({"FFFFF0:  41 " + rest, "000000:  41 " + rest, "000010:  41 " + rest,
                         "ABCDEF:  41 " + rest}));
}

// Every byte value in every place of a full line, written each way the writer has: the character
// column eight bytes at a time (the plain twins), sixteen with SSE2, and with it the byte column
// by SSSE3 byte shuffles where this processor has them. All give the line as the layout spells it.
TEST(HexDumpWriter, FullLinesAreTheSameOnEveryPath) {
    std::vector<Bytes> lines;
    std::vector<std::string> expected;
    for (int value = 0; value < 256; ++value) {
        for (std::size_t place = 0; place < 16; ++place) {
            Bytes line;
            for (std::size_t i = 0; i < 16; ++i)
                line.push_back(static_cast<std::uint8_t>(i * 53 + 0x1E));
            line[place] = static_cast<std::uint8_t>(value);
            std::string text =
                IntToHexEven(static_cast<std::int32_t>(lines.size() * 16 >> 16)) +
                IntToHexEven(static_cast<std::int32_t>(lines.size() * 16 >> 8 & 0xFF)) +
                IntToHexEven(static_cast<std::int32_t>(lines.size() * 16 & 0xFF)) + ":  ";
            for (std::size_t i = 0; i < 16; ++i)
                text += IntToHexEven(line[i]) + (i == 7 ? "-" : " ");
            text += "  ";
            for (std::uint8_t byte : line)
                text += byte < 0x20 ? '.' : static_cast<char>(byte);
            lines.push_back(line);
            expected.push_back(text);
        }
    }
    struct Way {
        bool plain;  // the plain twins of the vector paths
        bool shuffles;
    };
    std::vector<Way> ways = {{true, false}};
    if (kSse2Build) {
        ways.push_back({false, false});
    } else {
        std::cout << "[ NOTE     ] this build has no SSE2: only the plain twins are tested\n";
    }
    if (HexDumpWriter::HasByteShuffles()) {
        ways.push_back({false, true});
    } else {
        std::cout
            << "[ NOTE     ] this processor has no SSSE3 byte shuffles: only the paths without "
               "them are tested\n";
    }
    for (const Way& way : ways) {
        std::optional<PlainPathsScope> plain;
        if (way.plain) plain.emplace();
        testing::TempDir dir;
        testing::WriteFile(dir / "in", "");
        BinaryInputFile input(dir / "in");
        TextOutputFile output(dir / "out", input.Identity());
        HexDumpWriter writer(output, way.shuffles);
        for (std::size_t k = 0; k < lines.size(); ++k)
            writer.WriteLine(k * 16, lines[k]);
        output.Close();
        EXPECT_EQ(testing::ReadText(dir / "out"), CrLfLines(expected))
            << "plain twins: " << way.plain << ", shuffles: " << way.shuffles;
    }
}

TEST(BinToStdHex, ShowsWaitThenAPerCentPerFullLineThenReady) {
    using R = Repaint;
    EXPECT_EQ(testing::Convert(direction::kBinToStdHex, Bytes{}).status,
              (std::vector<StatusEvent>{{"Подождите...", R::kWindow}, {"Готово!", R::kNone}}));
    EXPECT_EQ(testing::Convert(direction::kBinToStdHex, Counting(15)).status,
              (std::vector<StatusEvent>{{"Подождите...", R::kWindow}, {"Готово!", R::kNone}}));
    EXPECT_EQ(testing::Convert(direction::kBinToStdHex, Counting(40)).status,
              (std::vector<StatusEvent>{{"Подождите...", R::kWindow},
                                        {"Выполнено 40 %", R::kStatusLine},
                                        {"Выполнено 80 %", R::kStatusLine},
                                        {"Готово!", R::kNone}}));
    EXPECT_EQ(testing::Convert(direction::kBinToStdHex, Counting(32)).status,
              (std::vector<StatusEvent>{{"Подождите...", R::kWindow},
                                        {"Выполнено 50 %", R::kStatusLine},
                                        {"Выполнено 100 %", R::kStatusLine},
                                        {"Готово!", R::kNone}}));
}

// Lines across the 64 KiB reads: one line each, in order, each with its per cent.
TEST(BinToStdHex, LinesRunOnAcrossReads) {
    const std::size_t size = 2 * 65536 + 40;
    const auto outcome = testing::Convert(direction::kBinToStdHex, Counting(size));
    const std::string& text = outcome.text();
    ASSERT_EQ(text.size(), (size / 16) * 77 + 59 + 8 + 2);
    EXPECT_EQ(text.substr(4096 * 77, 77),
              "010000:  00 01 02 03 04 05 06 07-08 09 0A 0B 0C 0D 0E 0F   ................\r\n");
    std::size_t per_cents = 0;
    for (const auto& event : outcome.status)
        per_cents += event.text.starts_with("Выполнено ");
    EXPECT_EQ(per_cents, size / 16);
    EXPECT_EQ(outcome.status[outcome.status.size() - 2].text, "Выполнено 99 %");
}

TEST(BinToStdHex, AFullDiskLeavesReadyAndTheErrorCode) {
    SKIP_UNLESS_POSIX("no device that is always full");
    testing::TempDir dir;
    testing::WriteFile(dir / "in.bin", Counting(16));
    testing::RecordingStatusLine status;
    const auto job = testing::MakeJob(direction::kBinToStdHex, dir / "in.bin", "/dev/full", status);
    EXPECT_EQ(testing::ConversionFailureCode(job), io_code::kDiskFull);
    EXPECT_EQ(status.last(), "Готово!");  // the buffered lines reach the disk at closing
}

TEST(BinToStdHex, AFailureMidwayStopsBeforeReady) {
    SKIP_UNLESS_POSIX("no device that is always full");
    testing::TempDir dir;
    testing::WriteFile(dir / "in.bin", Bytes(65536, 0x00));  // more lines than the buffer holds
    testing::RecordingStatusLine status;
    const auto job = testing::MakeJob(direction::kBinToStdHex, dir / "in.bin", "/dev/full", status);
    EXPECT_EQ(testing::ConversionFailureCode(job), io_code::kDiskFull);
    ASSERT_FALSE(status.events.empty());
    EXPECT_TRUE(status.last().starts_with("Выполнено "));
}

}  // namespace
}  // namespace binquelm
