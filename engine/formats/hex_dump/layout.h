#pragma once

#include <cstddef>
#include <cstdint>

// The hex dump line as the writer lays it out: the offset, the sixteen bytes in hexadecimal and
// the same bytes as characters.
//
//   OOOOOO:  HH HH HH HH HH HH HH HH-HH HH HH HH HH HH HH HH   CCCCCCCCCCCCCCCC
//   ^     ^  ^                       ^                      ^  ^
//   0     6  9                       32                     56 59
//   |     |  |                       hyphen after byte 7    |  character column: a byte below
//   |     |  byte column: a pair and a separator a byte     |  0x20 shows as "."
//   |     colon; two blanks after it                        two blanks
//   offset, six digits (modulo 16 MiB)
//
// The reader takes any "address: bytes" text, but reads this layout fastest; it and the check
// look for the pairs where the writer puts them, counted from the colon.
namespace binquelm::hex_dump {

inline constexpr int kLineBytes = 16;
inline constexpr char kColon = ':';

inline constexpr std::size_t kOffsetDigits = 6;
inline constexpr std::uint32_t kOffsetModulus = 0x1000000;  // six digits

// The byte column, after the colon: two blanks, then a pair of digits and a separator a byte.
inline constexpr std::size_t kPairsAfterColon = 2;
inline constexpr std::size_t kPairStride = 3;
inline constexpr std::size_t kHyphenAfterByte = 7;  // the separator after byte 7 is a hyphen
// Up to the end of the sixteenth pair, counted from after the colon.
inline constexpr std::size_t kPairsEndAfterColon =
    kPairsAfterColon + kPairStride * std::size_t{kLineBytes} - 1;

inline constexpr std::size_t kByteColumnAt = kOffsetDigits + 1 + kPairsAfterColon;
inline constexpr std::size_t kByteColumnChars = kPairStride * std::size_t{kLineBytes};
inline constexpr std::size_t kCharColumnAt = kByteColumnAt + kByteColumnChars + 2;
inline constexpr std::size_t kFullLineChars = kCharColumnAt + std::size_t{kLineBytes};
inline constexpr std::uint8_t kFirstPrintable = 0x20;

static_assert(kByteColumnAt == 9 && kCharColumnAt == 59);

}  // namespace binquelm::hex_dump
