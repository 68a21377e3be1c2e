#include "std_hex_reader.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "hex_codec.h"
#include "image_bounds.h"

namespace binquelm {

namespace {

constexpr std::int8_t kSiftedOut = INT8_MIN;
constexpr std::size_t kSiftedChars = 2 * StdHexReader::kLineBytes;

// What sifting keeps of each character: its digit value (either case), -1 for a colon (the value
// HexToInt gives it), or kSiftedOut for everything else.
constexpr std::array<std::int8_t, 256> kSiftedValue = [] {
    std::array<std::int8_t, 256> values{};
    for (int c = 0; c < 256; ++c)
        values[c] = kHexDigitValueAnyCase[c] >= 0 ? kHexDigitValueAnyCase[c] : kSiftedOut;
    values[static_cast<unsigned char>(StdHexReader::kColon)] = -1;
    return values;
}();

std::int8_t SiftedValue(char c) {
    return kSiftedValue[static_cast<unsigned char>(c)];
}

}  // namespace

StdHexReader::StdHexReader(std::span<std::uint8_t, kMemoryImageSize> image) : image_(image) {
    std::fill(image_.begin(), image_.end(), kErased);
}

void StdHexReader::ReadLine(std::string_view line) {
    ++lines_;
    const std::size_t colon = line.find(kColon);
    if (colon == std::string_view::npos) return;

    // Every digit before the first colon is the address, letters of words included; 32-bit
    // wrapping as HexToInt, so eight digits from 80000000 up give a negative address.
    std::uint32_t address_bits = 0;
    bool has_address = false;
    for (char c : line.substr(0, colon)) {
        const std::int8_t value = SiftedValue(c);
        if (value == kSiftedOut) continue;
        address_bits = address_bits * 16 + static_cast<std::uint32_t>(value);
        has_address = true;
    }
    if (!has_address) return;
    const std::int64_t address = static_cast<std::int32_t>(address_bits);
    const std::int64_t end = address + kLineBytes;
    if (end > kImageEnd) RefuseDataOutsideImage(lines_, address, end - 1);

    // The next 32 sifted characters: further colons count as the digit -1.
    std::array<std::int8_t, kSiftedChars> sifted;
    std::size_t count = 0;
    for (std::size_t i = colon + 1; i < line.size() && count < kSiftedChars; ++i) {
        const std::int8_t value = SiftedValue(line[i]);
        if (value != kSiftedOut) sifted[count++] = value;
    }

    // Two characters make a byte; a lone last one is its own value; none leaves 0.
    for (int k = 0; k < kLineBytes; ++k) {
        const std::size_t at = 2 * static_cast<std::size_t>(k);
        int value = 0;
        if (at + 1 < count) {
            value = sifted[at] * 16 + sifted[at + 1];
        } else if (at < count) {
            value = sifted[at];
        }
        const std::int64_t offset = address + k;
        if (offset >= 0)
            image_[static_cast<std::size_t>(offset)] = static_cast<std::uint8_t>(value);
    }
    extent_ = std::max(extent_, end);
}

}  // namespace binquelm
