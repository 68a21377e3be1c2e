#pragma once

#include <memory>

#include "checksum/calculator.h"

namespace binquelm::checksum {

// CRC-32/ISO-HDLC by zlib, whose crc32 is faster than a byte table.
std::unique_ptr<Calculator> MakeZlibCrc32();

// The STM32 CRC unit: CRC-32/MPEG-2 fed 32-bit words. Firmware writes the image to it one
// little-endian word at a time and the unit shifts each word in from its most significant bit,
// so every four bytes go in from the last to the first.
inline constexpr std::size_t kStm32WordBytes = 4;
std::unique_ptr<Calculator> MakeStm32Crc();

}  // namespace binquelm::checksum
