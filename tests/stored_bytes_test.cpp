// The map of the image's bytes a text stored: what each mark overlaps of the marks before it, and
// the ranges and count it holds, however the marks fell on its words and pages.

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "image/memory_image.h"
#include "image/stored_bytes.h"

namespace binquelm {
namespace {

constexpr std::int64_t kPage = 4096;
constexpr auto kTop = static_cast<std::int64_t>(kMemoryImageSize);

struct MarkCase {
    std::int64_t first;
    std::int64_t count;
    // What the mark lands on that was stored before: how many bytes, the first, the last.
    std::uint64_t overlapped = 0;
    std::int64_t overlap_first = 0;
    std::int64_t overlap_last = 0;
};

TEST(StoredBytes, MarksFindWhatWasStoredBeforeAndMakeTheRanges) {
    const struct {
        const char* name;
        std::vector<MarkCase> marks;
        std::vector<AddressRange> ranges;
        std::uint64_t count;
    } cases[] = {
        {"nothing", {}, {}, 0},
        {"a line", {{0x10, 16}}, {{0x10, 0x1F}}, 16},
        {"a whole word", {{64, 64}, {128, 64}}, {{64, 191}}, 128},
        {"a whole word after a gap", {{0, 1}, {64, 64}}, {{0, 0}, {64, 127}}, 65},
        {"across a word", {{60, 8}}, {{60, 67}}, 8},
        {"across a page", {{kPage - 8, 16}}, {{kPage - 8, kPage + 7}}, 16},
        {"a line in a page made already, after one that made it",
         {{0x100, 16}, {0x80, 16}},
         {{0x80, 0x8F}, {0x100, 0x10F}},
         32},
        {"pages apart, none between them made",
         {{0, 1}, {0x100000, 2}},
         {{0, 0}, {0x100000, 0x100001}},
         3},
        {"the image's last byte, first", {{kTop - 1, 1}}, {{kTop - 1, kTop - 1}}, 1},
        {"the image's last line over its last byte",
         {{kTop - 1, 1}, {kTop - 16, 16, 1, kTop - 1, kTop - 1}},
         {{kTop - 16, kTop - 1}},
         16},
        {"stored twice within a word", {{0x10, 16}, {0x18, 16, 8, 0x18, 0x1F}}, {{0x10, 0x27}}, 24},
        {"stored twice across a page, in two runs",
         {{kPage - 4, 2}, {kPage + 1, 2}, {kPage - 8, 16, 4, kPage - 4, kPage + 2}},
         {{kPage - 8, kPage + 7}},
         16},
        {"the same line again", {{0x40, 16}, {0x40, 16, 16, 0x40, 0x4F}}, {{0x40, 0x4F}}, 16},
        {"nothing marked by no bytes", {{0x40, 0}}, {}, 0},
    };
    for (const auto& c : cases) {
        StoredBytes stored;
        for (const MarkCase& mark : c.marks) {
            const StoredBytes::Overlap overlap = stored.Mark(mark.first, mark.count);
            EXPECT_EQ(overlap.count, mark.overlapped) << c.name << " at " << mark.first;
            if (mark.overlapped != 0) {
                EXPECT_EQ(overlap.first, mark.overlap_first) << c.name << " at " << mark.first;
                EXPECT_EQ(overlap.last, mark.overlap_last) << c.name << " at " << mark.first;
            }
        }
        EXPECT_EQ(stored.Ranges(), c.ranges) << c.name;
        EXPECT_EQ(stored.Count(), c.count) << c.name;
    }
}

TEST(StoredBytes, TheWholeImageIsOneRange) {
    StoredBytes stored;
    for (std::int64_t at = 0; at < kTop; at += 16)
        EXPECT_EQ(stored.Mark(at, 16).count, 0u);
    EXPECT_EQ(stored.Ranges(), (std::vector<AddressRange>{{0, kTop - 1}}));
    EXPECT_EQ(stored.Count(), kMemoryImageSize);
}

// A watch is assigned anew and read again (ReadWatch in a conversion's input read): the map moved
// away holds nothing, and what is marked in it afterwards stays out of the map it went to.
TEST(StoredBytes, AMovedMapTakesItsPagesAndLeavesNoneBehind) {
    StoredBytes first;
    first.Mark(0x10, 16);
    StoredBytes second(std::move(first));
    StoredBytes third;
    third.Mark(kPage, 1);
    third = std::move(second);
    for (StoredBytes* husk : {&first, &second}) {
        EXPECT_EQ(husk->Count(), 0u);
        EXPECT_EQ(husk->Mark(0x10, 16).count, 0u);
    }
    EXPECT_EQ(third.Ranges(), (std::vector<AddressRange>{{0x10, 0x1F}}));
    EXPECT_EQ(third.Mark(0x18, 16).count, 8u);
}

}  // namespace
}  // namespace binquelm
