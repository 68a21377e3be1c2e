#include "base/hex_text.h"

#include "base/hex_codec.h"

namespace binquelm {

std::string AddressText(std::uint64_t address) {
    int digits = 8;
    while (digits < 16 && (address >> (4 * digits)) != 0)
        digits += 2;
    return HexText(address, digits);
}

std::string OffsetText(std::int64_t offset) {
    const std::uint64_t magnitude =
        offset < 0 ? 0 - static_cast<std::uint64_t>(offset) : static_cast<std::uint64_t>(offset);
    return (offset < 0 ? "-" : "") + HexText(magnitude, 1);
}

std::string HexText(std::uint64_t value, int digits) {
    int needed = 1;
    while (needed < 16 && (value >> (4 * needed)) != 0)
        ++needed;
    if (digits < needed) digits = needed;
    std::string text = "0x";
    for (int i = digits - 1; i >= 0; --i)
        text += i < 16 ? HexDigits[(value >> (4 * i)) & 0xF] : '0';
    return text;
}

std::string ByteText(std::uint8_t value) {
    return {kHexPairs[value].high, kHexPairs[value].low};
}

std::string AddressRangeText(std::uint64_t first, std::uint64_t last) {
    if (first == last) return AddressText(first);
    return AddressText(first) + " to " + AddressText(last);
}

std::string OffsetRangeText(std::int64_t first, std::int64_t last) {
    if (first == last) return OffsetText(first);
    return OffsetText(first) + " to " + OffsetText(last);
}

}  // namespace binquelm
