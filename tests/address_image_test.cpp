// The image of every address a toolchain's file stores: its ranges and count however the bytes
// came, the window cut from it at a base, and the base that fits data into 2 MiB.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/load/outside_image.h"
#include "image/address_image.h"
#include "image/memory_image.h"
#include "test_support.h"

namespace binquelm {
namespace {

using testing::Bytes;
using testing::BytesOf;

struct Store {
    std::uint64_t address;
    Bytes bytes;
};

AddressImage Stored(const std::vector<Store>& stores) {
    AddressImage image;
    for (const Store& store : stores)
        image.Write(store.address, store.bytes);
    return image;
}

TEST(AddressImage, RangesAndCountAreWhatItHoldsHoweverItCame) {
    const std::uint64_t page = AddressImage::kPageBytes;
    const struct {
        const char* name;
        std::vector<Store> stores;
        std::vector<ByteRange> ranges;
        std::uint64_t count;
    } cases[] = {
        {"nothing", {}, {}, 0},
        {"one byte", {{0x08000000, {1}}}, {{0x08000000, 0x08000000}}, 1},
        {"a record out of order touching the range before it",
         {{0x20, Bytes(16, 1)}, {0x10, Bytes(16, 2)}},
         {{0x10, 0x2F}},
         32},
        {"across a page boundary", {{page - 2, Bytes(4, 3)}}, {{page - 2, page + 1}}, 4},
        {"two pages apart", {{0, {1}}, {3 * page, {2}}}, {{0, 0}, {3 * page, 3 * page}}, 2},
        {"stored twice", {{0x100, Bytes(8, 1)}, {0x104, Bytes(8, 2)}}, {{0x100, 0x10B}}, 12},
        {"at the top of the addresses", {{~0ull - 1, Bytes(4, 9)}}, {{~0ull - 1, ~0ull}}, 2},
        {"a gap of one byte", {{0, {1}}, {2, {1}}}, {{0, 0}, {2, 2}}, 2},
    };
    for (const auto& c : cases) {
        const AddressImage image = Stored(c.stores);
        EXPECT_EQ(image.Ranges(), c.ranges) << c.name;
        EXPECT_EQ(image.Count(), c.count) << c.name;
        if (c.ranges.empty()) {
            EXPECT_FALSE(image.Span()) << c.name;
        } else {
            EXPECT_EQ(image.Span(), (ByteRange{c.ranges.front().first, c.ranges.back().last}))
                << c.name;
        }
    }
}

TEST(AddressImage, TheWindowAtABaseHoldsWhatLiesInItAndSaysWhetherAnyLiesOutside) {
    const AddressImage image = Stored(
        {{0x08000000, BytesOf({1, 2})}, {0x081FFFFF, BytesOf({3})}, {0x08200000, BytesOf({4})}});
    std::vector<std::uint8_t> window(kMemoryImageSize);
    EXPECT_EQ(image.CopyWindow(0x08000000, window), kMemoryImageSize);
    EXPECT_EQ(window[0], 1);
    EXPECT_EQ(window[1], 2);
    EXPECT_EQ(window[2], 0xFF);
    EXPECT_EQ(window[0x1FFFFF], 3);  // the image's last byte
    EXPECT_TRUE(image.AnyOutside(0x08000000, kMemoryImageSize));
    EXPECT_FALSE(image.AnyOutside(0x08000000, kMemoryImageSize + 1));
    EXPECT_EQ(image.CopyWindow(0x08000001, std::span(window).first(4)), 1u);
    EXPECT_EQ(Bytes(window.begin(), window.begin() + 4), BytesOf({2, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(image.CopyWindow(0x09000000, std::span(window).first(16)), 0u);
}

TEST(AddressImage, ErasedBytesReadAsErasedAgain) {
    AddressImage image = Stored({{0x1000, Bytes(0x3000, 7)}});
    image.Erase({0x1800, 0x37FF});
    EXPECT_EQ(image.Ranges(), (std::vector<ByteRange>{{0x1000, 0x17FF}, {0x3800, 0x3FFF}}));
    EXPECT_EQ(image.At(0x2000), 0xFF);
    EXPECT_FALSE(image.IsStored(0x2000));
    EXPECT_EQ(image.PageCount(), 2u);  // the page emptied whole is gone
}

TEST(OutsideImage, TheBaseThatFitsIsTheLowestSixtyFourKiBBoundaryOrTheLowestAddress) {
    const struct {
        ByteRange span;
        std::optional<std::uint64_t> base;
    } cases[] = {
        {{0x08000000, 0x0801A3FF}, 0x08000000},
        {{0x08004123, 0x0801A3FF}, 0x08000000},    // unaligned start: its boundary below
        {{0x08000400, 0x081FFFFF}, 0x08000000},    // ends on the image's last byte
        {{0x0800F000, 0x0820EFFF}, 0x0800F000},    // no boundary fits: the lowest address
        {{0x08000000, 0x081FFFFF}, 0x08000000},    // exactly 2 MiB
        {{0x08000000, 0x08200000}, std::nullopt},  // 2 MiB and one byte
        {{0, 0}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FittingBase(c.span), c.base) << std::hex << c.span.first << " " << c.span.last;

    LoadReport report;
    report.ranges = {{0x08004123, 0x0801A3FF}};
    EXPECT_EQ(OutsideImageText(report),
              "data at 0x08004123 to 0x0801A3FF lies outside the 2 MiB image; --base 0x08000000 "
              "fits it, placing 0x08004123 at offset 0x4123");
    report.ranges = {{0x08000000, 0x08000000}, {0x08200000, 0x08200000}};
    EXPECT_EQ(OutsideImageText(report),
              "data at 0x08000000 to 0x08200000 spans more than the 2 MiB image, so no --base "
              "fits; the ranges: 0x08000000 to 0x08000000, 0x08200000 to 0x08200000");
}

}  // namespace
}  // namespace binquelm
