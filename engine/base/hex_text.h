#pragma once

#include <cstdint>
#include <string>

namespace binquelm {

// Numbers in hexadecimal as every text of the program shows them: once, here, each under a name
// of its own, so that no two forms can be confused for one another by an argument's type.

// An address: "0x08000000", eight digits at least and two more for each byte past 32 bits.
std::string AddressText(std::uint64_t address);

// An offset in an image, as few digits as it takes: "0x1F0000", "0x0", "-0x10" below the image.
std::string OffsetText(std::int64_t offset);

// A value with at least `digits` digits: HexText(0x41, 4) is "0x0041".
std::string HexText(std::uint64_t value, int digits);

// A byte as two upper-case digits, without 0x: "3D".
std::string ByteText(std::uint8_t value);

// "0x08000000 to 0x0801FFFF", both ends included; one address where first is last.
std::string AddressRangeText(std::uint64_t first, std::uint64_t last);

// The same for offsets: "0x10 to 0x1F", or "0x10".
std::string OffsetRangeText(std::int64_t first, std::int64_t last);

}  // namespace binquelm
