#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "formats/intel_hex/layout.h"

// The Quelm hex record: an Intel HEX record (formats/intel_hex/layout.h), of the three types the
// writer writes, placed by character:
//
//   : L L A A A A T T D D D D  . . .  D D C C
//   ^ ^   ^       ^   ^                   ^
//   0 1   3       7   9                   9 + 2 * count
//     |   |       |   |                   checksum: makes the bytes from count to here sum to 0
//     |   |       |   data, count bytes
//     |   |       type: 00 data, 01 end of file, 04 extended linear address (UUUU = bits 16-31)
//     |   address within the 64 KiB block
//     count of data bytes
//
// The reader, the writer and the check all take their character positions from here.
namespace binquelm::quelm_hex {

inline constexpr char kColon = intel_hex::kMark;
inline constexpr std::size_t kCountAt = 1, kCountChars = 2;
inline constexpr std::size_t kAddressAt = 3, kAddressChars = 4;
inline constexpr std::size_t kTypeAt = 7, kTypeChars = 2;
inline constexpr std::size_t kDataAt = 9;
inline constexpr std::size_t kByteChars = 2;
inline constexpr std::size_t kChecksumChars = 2;

inline constexpr std::uint8_t kDataRecord = intel_hex::kData;
inline constexpr std::uint8_t kEndOfFileType = intel_hex::kEndOfFile;
inline constexpr std::uint8_t kExtendedLinearAddressRecord = intel_hex::kExtendedLinearAddress;

// The largest record written and read; the reader skips a record of a larger count.
inline constexpr int kMaxRecordBytes = 16;
using intel_hex::kSegmentSize;  // the block an address record opens

// :02000004UUUU, of which the reader takes only the low byte of UUUU.
inline constexpr std::string_view kSegmentRecordHead = ":02000004";
inline constexpr std::size_t kSegmentAt = 11, kSegmentChars = 2;
inline constexpr std::string_view kEndOfFileRecord = ":00000001FF";

// Characters a record of count bytes has, from its colon to its checksum.
constexpr std::size_t RecordChars(std::size_t count) {
    return kDataAt + kByteChars * count + kChecksumChars;
}
inline constexpr std::size_t kMaxRecordChars = RecordChars(kMaxRecordBytes);

}  // namespace binquelm::quelm_hex
