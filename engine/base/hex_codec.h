#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace binquelm {

// The digit alphabet: digit value v is HexDigits[v]. Only upper-case letters are digits.
inline constexpr std::string_view HexDigits = "0123456789ABCDEF";

// Value of a hexadecimal digit string. A character outside HexDigits counts as the digit -1;
// the empty text is 0. Arithmetic wraps at 32 bits, so eight digits give their bit pattern.
std::int32_t HexToInt(std::string_view text);

// Upper-case hexadecimal text of a value >= 0 with an even number of digits: 5 -> "05".
std::string IntToHexEven(std::int32_t value);

// Intel HEX checksum of a record body given as hexadecimal text: the two digits that make the
// body's bytes sum to 0 modulo 256.
std::string HexChecksum(std::string_view body);

// Tables for the converters' per-byte loops; they give the same digits as the routines above.
struct HexPair {
    char high;
    char low;
};

inline constexpr std::array<HexPair, 256> kHexPairs = [] {
    std::array<HexPair, 256> pairs{};
    for (int v = 0; v < 256; ++v)
        pairs[v] = {HexDigits[v >> 4], HexDigits[v & 0xF]};
    return pairs;
}();

// Digit value of every character as HexToInt counts it: 0 to 15, or -1 outside HexDigits.
inline constexpr std::array<std::int8_t, 256> kHexDigitValue = [] {
    std::array<std::int8_t, 256> values{};
    values.fill(-1);
    for (int v = 0; v < 16; ++v)
        values[static_cast<unsigned char>(HexDigits[v])] = v;
    return values;
}();

// The same, for text read as if upper-cased first: a to f count like A to F. The readers use it
// instead of upper-casing each line.
inline constexpr std::array<std::int8_t, 256> kHexDigitValueAnyCase = [] {
    std::array<std::int8_t, 256> values = kHexDigitValue;
    for (int v = 10; v < 16; ++v)
        values[static_cast<unsigned char>(HexDigits[v] - 'A' + 'a')] = v;
    return values;
}();

// The digit value of c as the readers take it (kHexDigitValueAnyCase); constexpr, so that tables
// built at compile time are derived from it.
constexpr int HexDigitValue(char c) {
    return kHexDigitValueAnyCase[static_cast<unsigned char>(c)];
}
constexpr bool IsHexDigit(char c) {
    return HexDigitValue(c) >= 0;
}

// The Intel HEX checksum byte of a record whose other bytes (count, address, type, data) sum to
// byte_sum: the byte that brings the record's sum to 0 modulo 256. HexChecksum, the record writer
// and the check all take it from here.
constexpr std::uint8_t IntelHexChecksum(std::uint32_t byte_sum) {
    return static_cast<std::uint8_t>(0x100 - (byte_sum & 0xFF));
}

// Both digits in one two-byte copy (BM_HexDumpWriter_WriteLine; bench/NOTES.md).
inline char* AppendHexPair(char* out, std::uint8_t byte) {
    static_assert(sizeof(HexPair) == 2);
    std::memcpy(out, &kHexPairs[byte], 2);
    return out + 2;
}

// Eight digits for four bytes, computed in one 64-bit word: as fast as four AppendHexPair copies
// in the record writer, with fewer loads (BM_QuelmHexWriter_WriteBlock).
inline char* AppendHexQuad(char* out, const std::uint8_t* bytes) {
    std::uint32_t quad;
    std::memcpy(&quad, bytes, 4);
    // Byte k of the input goes to lane 2k as two nibbles: high at byte 2k, low at byte 2k + 1.
    std::uint64_t spread = quad;
    spread = (spread | (spread << 16)) & 0x0000FFFF0000FFFFull;
    spread = (spread | (spread << 8)) & 0x00FF00FF00FF00FFull;
    const std::uint64_t nibbles =
        ((spread >> 4) & 0x000F000F000F000Full) | ((spread & 0x000F000F000F000Full) << 8);
    // '0' + n, and 7 more for n >= 10 so that 10 lands on 'A'; no lane carries into the next.
    const std::uint64_t letters = ((nibbles + 0x0606060606060606ull) >> 4) & 0x0101010101010101ull;
    const std::uint64_t digits = nibbles + 0x3030303030303030ull + letters * 7;
    std::memcpy(out, &digits, 8);
    return out + 8;
}

// Two digits a byte, as HexDigits gives them.
inline char* AppendHexBytes(char* out, const std::uint8_t* bytes, std::size_t count) {
    if constexpr (std::endian::native == std::endian::little) {
        for (; count >= 4; count -= 4, bytes += 4)
            out = AppendHexQuad(out, bytes);
    }
    for (; count > 0; --count)
        out = AppendHexPair(out, *bytes++);
    return out;
}

}  // namespace binquelm
