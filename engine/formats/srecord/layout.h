#pragma once

#include <cstddef>
#include <cstdint>

namespace binquelm::srecord {

// A Motorola S-record, one a line; after the type, every byte as two hex digits:
//
//   S1  13    0000   285F245F2212226A000424290008237C  2A
//   |   |     |      |                                 |
//   |   count address data                             checksum
//   type
//
// The count covers the address, data and checksum bytes; the checksum is 0xFF minus the sum of
// the count, address and data bytes, modulo 256.

inline constexpr char kMark = 'S';            // 's' is taken too, as lower-case digits are
inline constexpr std::size_t kMarkChars = 2;  // 'S' and the type digit

// Address bytes of each type S0 to S9; 0 for the type S4, which is not defined.
inline constexpr std::size_t kAddressBytes[10] = {2, 2, 3, 4, 0, 2, 3, 4, 3, 2};

inline constexpr std::size_t kCountBytes = 1;
inline constexpr std::size_t kChecksumBytes = 1;
inline constexpr std::size_t kMaxCount = 0xFF;  // the count is one byte
// The longest record: the mark, then the count byte and the 255 bytes it covers as digits.
inline constexpr std::size_t kMaxRecordChars = kMarkChars + 2 * (kCountBytes + kMaxCount);

// The most data bytes a record of the type holds: the count byte covers them too.
constexpr std::size_t MaxDataBytes(int type) {
    return kMaxCount - kAddressBytes[type] - kChecksumBytes;
}
// The highest address a record of the type holds.
constexpr std::uint64_t HighestAddress(int type) {
    return (std::uint64_t{1} << (8 * kAddressBytes[type])) - 1;
}

// The record that ends a file of data records of a type (S1, S2, S3), with the start address in
// the same width: S9, S8, S7.
constexpr int StartTypeFor(int data_type) {
    return 10 - data_type;
}
inline constexpr int kHeader = 0;  // S0: address 0000, then text
// The count records: S5 holds up to 0xFFFF data records, S6 up to 0xFFFFFF.
inline constexpr int kShortCount = 5;
inline constexpr int kLongCount = 6;

inline bool IsData(int type) {
    return type >= 1 && type <= 3;
}
inline bool IsCount(int type) {
    return type == kShortCount || type == kLongCount;
}
inline bool IsStart(int type) {
    return type >= 7 && type <= 9;
}

}  // namespace binquelm::srecord
