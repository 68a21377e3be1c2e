#include "base/address_text.h"

#include "base/hex_codec.h"

namespace binquelm {

std::string AddressText(std::uint64_t address) {
    int digits = 8;
    while (digits < 16 && (address >> (4 * digits)) != 0)
        digits += 2;
    std::string text = "0x";
    for (int i = digits - 1; i >= 0; --i)
        text += HexDigits[(address >> (4 * i)) & 0xF];
    return text;
}

std::string ByteText(std::uint8_t value) {
    return {kHexPairs[value].high, kHexPairs[value].low};
}

}  // namespace binquelm
