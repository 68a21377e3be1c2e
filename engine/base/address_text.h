#pragma once

#include <cstdint>
#include <string>

namespace binquelm {

// An address as the readers' texts show it: "0x08000000", with more digits past 32 bits.
std::string AddressText(std::uint64_t address);

// A byte as two upper-case digits: "3D".
std::string ByteText(std::uint8_t value);

}  // namespace binquelm
