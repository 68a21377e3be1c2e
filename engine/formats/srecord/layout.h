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

inline bool IsData(int type) {
    return type >= 1 && type <= 3;
}
inline bool IsCount(int type) {
    return type == 5 || type == 6;
}
inline bool IsStart(int type) {
    return type >= 7 && type <= 9;
}

}  // namespace binquelm::srecord
