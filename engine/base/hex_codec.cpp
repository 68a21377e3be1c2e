#include "base/hex_codec.h"

#include <algorithm>

namespace binquelm {

std::int32_t HexToInt(std::string_view text) {
    std::uint32_t result = 0;  // unsigned, so that wrapping at 32 bits is defined
    for (char c : text) {
        result =
            result * 16 + static_cast<std::uint32_t>(kHexDigitValue[static_cast<unsigned char>(c)]);
    }
    return static_cast<std::int32_t>(result);
}

std::string IntToHexEven(std::int32_t value) {
    std::string text;
    auto rest = static_cast<std::uint32_t>(value);
    do {
        text.push_back(HexDigits[rest % 16]);
        rest /= 16;
    } while (rest > 0);
    if (text.size() % 2 != 0) text.push_back('0');
    std::reverse(text.begin(), text.end());
    return text;
}

std::string HexChecksum(std::string_view body) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < body.size(); i += 2) {
        sum += static_cast<std::uint32_t>(HexToInt(body.substr(i, 2)));
    }
    return IntToHexEven(IntelHexChecksum(sum));
}

}  // namespace binquelm
