#pragma once

#include <cstddef>
#include <cstdint>

namespace binquelm::intel_hex {

// An Intel HEX record, one a line, every byte as two hex digits after the colon:
//
//   :  10    0100   00   214601360121470136007EFE09D21901  40
//   |  |     |      |    |                                 |
//   |  count offset type data (count bytes)                checksum
//   mark
//
// The checksum makes the sum of every byte from the count to the checksum 0 modulo 256.

inline constexpr char kMark = ':';
inline constexpr std::size_t kCountByte = 0;
inline constexpr std::size_t kOffsetByte = 1;  // two bytes, high first
inline constexpr std::size_t kTypeByte = 3;
inline constexpr std::size_t kDataByte = 4;
inline constexpr std::size_t kFrameBytes = 5;  // count, offset, type, checksum

enum RecordType : std::uint8_t {
    kData = 0x00,
    kEndOfFile = 0x01,
    kExtendedSegmentAddress = 0x02,  // base = value * 16; offsets wrap at 64 KiB
    kStartSegmentAddress = 0x03,     // CS, IP
    kExtendedLinearAddress = 0x04,   // base = value * 65536
    kStartLinearAddress = 0x05,      // EIP
};

// The count each type but data must have.
inline constexpr std::uint8_t kFixedCounts[] = {0, 0, 2, 4, 2, 4};

inline constexpr std::uint32_t kSegmentSize = 0x10000;

}  // namespace binquelm::intel_hex
