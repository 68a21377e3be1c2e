#include "status_texts.h"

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
