#include "base/number_text.h"

#include <algorithm>
#include <charconv>

namespace binquelm {

Address ParseAddress(std::string_view text) {
    if (text.empty()) return {0, AddressFault::kEmpty};
    std::string_view digits = text;
    int radix = 10;
    if (digits.starts_with("0x") || digits.starts_with("0X")) {
        digits.remove_prefix(2);
        radix = 16;
    }
    std::uint64_t value = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, radix);
    if (digits.empty() || end != digits.data() + digits.size() ||
        (error != std::errc() && error != std::errc::result_out_of_range))
        return {0, AddressFault::kNotANumber};
    // Some tools write hex without 0x, some read a leading 0 as octal: no reading is safe.
    if (radix == 10 && digits.size() > 1 && digits[0] == '0')
        return {0, AddressFault::kLeadingZero};
    if (error == std::errc::result_out_of_range) return {0, AddressFault::kTooLarge};
    return {value, AddressFault::kNone};
}

std::string AddressFaultReason(AddressFault fault, std::string_view text) {
    switch (fault) {
        case AddressFault::kNone:
            return "";
        case AddressFault::kEmpty:
            return "empty; give an address, hex with 0x (0x08000000) or decimal";
        case AddressFault::kLeadingZero: {
            const std::string_view decimal =
                text.substr(std::min(text.find_first_not_of('0'), text.size() - 1));
            return "a leading 0 without 0x is ambiguous; write 0x" + std::string(text) +
                   " for a hexadecimal address or " + std::string(decimal) + " for a decimal one";
        }
        case AddressFault::kTooLarge:
            return "too large for an address of 64 bits (at most 0xFFFFFFFFFFFFFFFF)";
        case AddressFault::kNotANumber:
            break;
    }
    return "not an address: hex with 0x (0x08000000) or decimal";
}

}  // namespace binquelm
