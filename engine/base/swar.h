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

// Eight characters read as hex digits of either case, the first in the lowest byte of chars:
// true where all eight are digits, and then bytes holds their four digit pairs (the high digit
// first), the first pair in the lowest byte.
inline bool DecodeHexWord(std::uint64_t chars, std::uint32_t& bytes) {
    // Each range test adds a bias to the low seven bits that carries into a byte's high bit
    // exactly where the character is at least the bound; no byte carries into the next.
    const std::uint64_t low7 = chars & EveryByte(0x7F);
    const std::uint64_t digit =
        (low7 + EveryByte(0x80 - '0')) & ~(low7 + EveryByte(0x80 - '9' - 1));
    const std::uint64_t folded = low7 | EveryByte(0x20);  // 'A' to 'F' become 'a' to 'f'
    const std::uint64_t letter =
        (folded + EveryByte(0x80 - 'a')) & ~(folded + EveryByte(0x80 - 'f' - 1));
    const bool all_digits = ((digit | letter) & ~chars & EveryByte(0x80)) == EveryByte(0x80);
    // '0' to '9' are 0x30 to 0x39, the letters 0x41 to 0x46 or 0x61 to 0x66: the low four bits,
    // and 9 more where bit 6 marks a letter.
    const std::uint64_t nibbles = (chars & EveryByte(0x0F)) + ((chars >> 6) & EveryByte(0x01)) * 9;
    constexpr std::uint64_t kEvenBytes = 0x00FF00FF00FF00FFull;
    std::uint64_t pairs = ((nibbles & kEvenBytes) << 4) | ((nibbles >> 8) & kEvenBytes);
    pairs = (pairs | (pairs >> 8)) & 0x0000FFFF0000FFFFull;
    bytes = static_cast<std::uint32_t>(pairs | (pairs >> 16));
    return all_digits;
}

}  // namespace binquelm
