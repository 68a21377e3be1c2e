// Properties over generated inputs: what must hold for any image and any line, checked on many.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "base/hex_codec.h"
#include "formats/hex_dump/reader.h"
#include "formats/quelm_hex/reader.h"
#include "image/memory_image.h"
#include "job/conversion_job.h"
#include "test_support.h"

namespace binquelm {
namespace {

using testing::Bytes;
using testing::Convert;

constexpr std::size_t kImageSize = kMemoryImageSize;

// Random bytes with runs of 0xFF, as flash images have: whole erased blocks, erased line ends
// and erased tails.
Bytes FlashImage(std::mt19937& random, std::size_t size) {
    Bytes image(size);
    for (auto& byte : image)
        byte = static_cast<std::uint8_t>(random());
    const int runs = static_cast<int>(random() % 6);
    for (int r = 0; r < runs && size > 0; ++r) {
        const std::size_t start = random() % size;
        const std::size_t length = std::min<std::size_t>(size - start, random() % 150000);
        std::fill_n(image.begin() + static_cast<std::ptrdiff_t>(start), length, 0xFF);
    }
    if (size > 0 && random() % 3 == 0) {
        std::fill(image.begin() + static_cast<std::ptrdiff_t>(random() % size), image.end(), 0xFF);
    }
    return image;
}

std::vector<std::size_t> Sizes(std::mt19937& random, int count) {
    std::vector<std::size_t> sizes = {
        0, 1, 15, 16, 17, 65535, 65536, 65537, 0x80000, 0x100000, kImageSize - 1, kImageSize};
    for (int i = 0; i < count; ++i)
        sizes.push_back(random() % (kImageSize + 1));
    return sizes;
}

TEST(RoundTrip, BinaryToQuelmHexAndBackGivesTheInputPaddedWithFF) {
    std::mt19937 random(7);
    const CompressionOptions option_pairs[] = {
        {true, false}, {false, false}, {false, true}, {true, true}};
    for (std::size_t size : Sizes(random, 6)) {
        const Bytes input = FlashImage(random, size);
        Bytes padded = input;
        padded.resize(kImageSize, 0xFF);
        for (const auto& options : option_pairs) {
            const auto hex = Convert(direction::kBinToQuelmHex, input, options);
            const auto back = Convert(direction::kQuelmHexToBin, hex.text());
            ASSERT_TRUE(back.output) << back.failure;
            const Bytes& output = *back.output;
            // The output is a standard size; whatever lies beyond it was erased.
            ASSERT_TRUE(output.size() == 0x80000 || output.size() == 0x100000 ||
                        output.size() == kImageSize)
                << output.size();
            EXPECT_TRUE(std::equal(output.begin(), output.end(), padded.begin()))
                << "size " << size << " options " << options.OmitFFAtSegmentEnd
                << options.OmitFFAtLineEnd;
            EXPECT_TRUE(std::all_of(padded.begin() + static_cast<std::ptrdiff_t>(output.size()),
                                    padded.end(), [](std::uint8_t b) { return b == 0xFF; }));
        }
    }
}

TEST(RoundTrip, DumpOfAMultipleOfSixteenBytesReadsBackExactly) {
    std::mt19937 random(11);
    for (std::size_t size : Sizes(random, 8)) {
        size -= size % 16;
        const Bytes input = FlashImage(random, size);
        const auto dump = Convert(direction::kBinToStdHex, input);
        const auto back = Convert(direction::kStdHexToBin, dump.text());
        ASSERT_TRUE(back.output) << back.failure;
        EXPECT_EQ(*back.output, input) << "size " << size;
    }
}

// A line stores only at the addresses it names; everything else an earlier line stored stays.
template <typename Reader>
void ExpectOnlyNamedAddressesChange(Reader& reader, const std::string& line, std::int64_t first,
                                    std::int64_t count) {
    const auto image = MemoryImage();
    const Bytes before(image.begin(), image.end());
    reader.ReadLine(line);
    for (std::size_t i = 0; i < kImageSize; ++i) {
        const auto at = static_cast<std::int64_t>(i);
        if (at >= first && at < first + count) continue;
        ASSERT_EQ(image[i], before[i]) << "line \"" << line << "\" changed offset " << i;
    }
}

std::string Hex(std::uint32_t value, int digits) {
    const std::string text = IntToHexEven(static_cast<std::int32_t>(value));
    const auto wanted = static_cast<std::size_t>(digits);
    if (text.size() >= wanted) return text.substr(text.size() - wanted);
    return std::string(wanted - text.size(), '0') + text;
}

TEST(ReaderLocality, QuelmHexLinesChangeOnlyTheBytesTheyAddress) {
    std::mt19937 random(3);
    QuelmHexReader reader(MemoryImage());
    std::uint32_t segment = 0;
    for (int i = 0; i < 300; ++i) {
        const auto kind = random() % 4;
        if (kind == 0) {  // a new segment within the image
            segment = random() % 32;
            ExpectOnlyNamedAddressesChange(reader, ":0200000400" + Hex(segment, 2) + "CC", 0, 0);
            continue;
        }
        if (kind == 1) {  // skipped: a count of 00 or of 17 and more, whatever follows
            const std::string count = random() % 2 ? "00" : Hex(17 + random() % 200, 2);
            ExpectOnlyNamedAddressesChange(reader, ":" + count + "0000000102030405", 0, 0);
            continue;
        }
        // A data record, possibly cut short, of any type but the segment record.
        const std::uint32_t count = 1 + random() % 16;
        const std::uint32_t address = random() % (0x10000 - 16);
        std::string line = ":";  // appended piece by piece: GCC 12 misreports a + chain here
        line += Hex(count, 2);
        line += Hex(address, 4);
        line += Hex(random() % 4, 2);
        for (std::uint32_t k = 0; k < count; ++k)
            line += Hex(random() % 256, 2);
        line += "CC";
        if (kind == 3) line.resize(random() % line.size());
        if (line.size() < 3) continue;  // a shorter line names a zero-byte record
        // A cut-short address field names the address its remaining digits give.
        const std::int64_t first = std::int64_t{segment} * 0x10000 + HexToInt(line.substr(3, 4));
        ExpectOnlyNamedAddressesChange(reader, line, first, count);
    }
}

TEST(ReaderLocality, DumpLinesChangeOnlyTheSixteenBytesAtTheirAddress) {
    std::mt19937 random(5);
    HexDumpReader reader(MemoryImage());
    const std::string separators[] = {" ", "-", "", "  ", ", "};
    for (int i = 0; i < 300; ++i) {
        if (random() % 4 == 0) {  // no colon: no address, nothing stored
            ExpectOnlyNamedAddressesChange(reader, "no address here 0123 4567", 0, 0);
            continue;
        }
        const std::uint32_t address = random() % (kImageSize - 16);
        std::string line = Hex(address, 6) + ":  ";
        const int bytes = static_cast<int>(random() % 17);
        for (int k = 0; k < bytes; ++k) {
            line += Hex(random() % 256, 2) + separators[random() % std::size(separators)];
        }
        line += "  text column .:";
        ExpectOnlyNamedAddressesChange(reader, line, address, 16);
    }
}

}  // namespace
}  // namespace binquelm
