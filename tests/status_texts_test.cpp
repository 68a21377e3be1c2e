#include "job/status_texts.h"

#include <gtest/gtest.h>

#include <string>

namespace binquelm {
namespace {

std::string Percent(std::uint64_t total, std::uint64_t consumed) {
    PercentText text(total);
    return std::string(text.For(consumed));
}

TEST(PercentText, TruncatesWithoutOverflow) {
    EXPECT_EQ(Percent(36, 16), "Выполнено 44 %");
    EXPECT_EQ(Percent(36, 36), "Выполнено 100 %");
    EXPECT_EQ(Percent(3, 0), "Выполнено 0 %");
    // Sizes where 32-bit products break.
    EXPECT_EQ(Percent(0x7FFFFFFF, 0x7FFFFFFF), "Выполнено 100 %");
    EXPECT_EQ(Percent(0xFFFFFFFF, 0x7FFFFFFF), "Выполнено 49 %");
    EXPECT_EQ(Percent(0xFFFFFFFF, 0xFFFFFFFE), "Выполнено 99 %");
    EXPECT_EQ(Percent(0xFFFFFFFF, 0xFFFFFFFF), "Выполнено 100 %");
}

TEST(PercentText, ChangesExactlyWhenThePerCentDoes) {
    for (std::uint64_t total : {1u, 7u, 99u, 100u, 101u, 1000u, 4097u}) {
        PercentText text(total);
        for (std::uint64_t consumed = 0; consumed <= total; ++consumed) {
            const std::string expected =
                "Выполнено " + std::to_string(consumed * 100 / total) + " %";
            ASSERT_EQ(text.For(consumed), expected) << consumed << " of " << total;
        }
    }
}

// The dump writer takes inputs of any size: the per cent stays exact up to the largest 64-bit
// count, where consumed * 100 no longer fits 64 bits.
TEST(PercentText, IsExactForAny64BitSize) {
    constexpr std::uint64_t kLargest = UINT64_MAX;
    constexpr std::uint64_t kLargestFile = INT64_MAX;  // as large as a file can be
    EXPECT_EQ(Percent(kLargest, kLargest), "Выполнено 100 %");
    EXPECT_EQ(Percent(kLargest, kLargest - 1), "Выполнено 99 %");
    EXPECT_EQ(Percent(kLargest, kLargest / 2), "Выполнено 49 %");
    EXPECT_EQ(Percent(kLargest, 184467440737095516), "Выполнено 0 %");
    EXPECT_EQ(Percent(kLargest, 184467440737095517), "Выполнено 1 %");
    EXPECT_EQ(Percent(kLargestFile, kLargestFile), "Выполнено 100 %");
    EXPECT_EQ(Percent(kLargestFile, 9131138316486228048), "Выполнено 98 %");
    EXPECT_EQ(Percent(kLargestFile, 9131138316486228049), "Выполнено 99 %");

    for (std::uint64_t total : {kLargest, kLargest - 1, kLargestFile, kLargest / 100 + 1}) {
        PercentText text(total);
        for (std::uint64_t p = 1; p <= 100; ++p) {
            // The first count that shows p: p * total / 100 rounded up, formed without overflow.
            const std::uint64_t first = total / 100 * p + (total % 100 * p + 99) / 100;
            const std::string before = "Выполнено " + std::to_string(p - 1) + " %";
            const std::string at = "Выполнено " + std::to_string(p) + " %";
            ASSERT_EQ(text.For(first - 1), before) << p << " % of " << total;
            ASSERT_EQ(text.For(first), at) << p << " % of " << total;
            ASSERT_EQ(Percent(total, first - 1), before) << p << " % of " << total;
            ASSERT_EQ(Percent(total, first), at) << p << " % of " << total;
        }
    }
}

TEST(LineCountText, WritesAnyCountAskedFor) {
    LineCountText text;
    EXPECT_EQ(text.For(10), "Обработано 10 строк");
    EXPECT_EQ(text.For(11), "Обработано 11 строк");
    EXPECT_EQ(text.For(999), "Обработано 999 строк");
    EXPECT_EQ(text.For(1000), "Обработано 1000 строк");
    EXPECT_EQ(text.Next(), "Обработано 1001 строк");
    EXPECT_EQ(text.For(1010), "Обработано 1010 строк");
}

// Each kind of value as the window and --verbose show it.
TEST(StatusTexts, MakeEachTextFromItsValue) {
    StatusTexts texts;
    const struct {
        Progress progress;
        std::string text;
    } cases[] = {
        {{.stage = ProgressStage::kWaiting, .unit = ProgressUnit::kLines}, "Подождите..."},
        {{.unit = ProgressUnit::kLines, .done = 10}, "Обработано 10 строк"},
        {{.unit = ProgressUnit::kLines, .done = 20}, "Обработано 20 строк"},
        {{.stage = ProgressStage::kReady, .unit = ProgressUnit::kLines, .done = 20}, "Готово!"},
        {{.stage = ProgressStage::kWaiting, .total = 36}, "Подождите..."},
        // The Quelm hex writer's count leaves a block's trailing 0xFF bytes out.
        {{.done = 16, .total = 36, .bytes_read = 36}, "Выполнено 44 %"},
        {{.done = 36, .total = 36, .bytes_read = 36}, "Выполнено 100 %"},
        {{.done = 1, .total = 3}, "Выполнено 33 %"},  // another total: made anew
        {{.stage = ProgressStage::kReady, .total = 36}, "Готово!"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(texts.For(c.progress), c.text) << c.text;
}

TEST(LineCountText, WritesTheCount) {
    LineCountText text;
    EXPECT_EQ(text.Next(), "Обработано 1 строк");
    for (int line = 2; line < 10; ++line)
        text.Next();
    EXPECT_EQ(text.Next(), "Обработано 10 строк");
    for (int line = 11; line < 1234567; ++line)
        text.Next();
    EXPECT_EQ(text.Next(), "Обработано 1234567 строк");
}

TEST(LineCountText, CountsUpAcrossEveryDigitCarry) {
    LineCountText counter;
    for (std::uint64_t lines = 1; lines <= 100001; ++lines)
        ASSERT_EQ(counter.Next(), "Обработано " + std::to_string(lines) + " строк");
}

}  // namespace
}  // namespace binquelm
