#pragma once

#include <cstdint>

namespace binquelm {

// Eight bytes looked at in one 64-bit word, for the per-byte loops of the text files.

inline constexpr std::uint64_t EveryByte(std::uint8_t byte) {
    return 0x0101010101010101ull * byte;
}

// The high bit of each byte of word set where that byte is below 0x20 (a control character):
// such a byte neither has its own high bit set nor reaches it when 0x60 is added to its low seven
// bits. No carry crosses into the next byte.
inline constexpr std::uint64_t BytesBelowSpace(std::uint64_t word) {
    return ~(((word & EveryByte(0x7F)) + EveryByte(0x60)) | word) & EveryByte(0x80);
}

}  // namespace binquelm
