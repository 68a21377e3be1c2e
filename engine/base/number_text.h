#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace binquelm {

// Numbers as a person writes them for this program: an address, a length, a byte.

// Why a text given for an address is none.
enum class AddressFault {
    kNone,
    kEmpty,
    kNotANumber,
    kLeadingZero,  // 08000000: hex without its 0x, or decimal?
    kTooLarge,     // more than 64 bits
};

// An address read from a text; true when it was one.
struct Address {
    std::uint64_t value = 0;
    AddressFault fault = AddressFault::kNone;

    explicit operator bool() const { return fault == AddressFault::kNone; }
    std::uint64_t operator*() const { return value; }
};

// Hex with 0x (0x08000000), or decimal (134217728); a decimal number other than 0 may not begin
// with 0, which some tools read as hex without its 0x and others as octal.
Address ParseAddress(std::string_view text);

// Why text is no address, as a sentence after it: "a leading 0 without 0x is ambiguous; write
// 0x08000000 for a hexadecimal address or 8000000 for a decimal one".
std::string AddressFaultReason(AddressFault fault, std::string_view text);

}  // namespace binquelm
