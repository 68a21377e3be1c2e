#pragma once

#include <memory>

#include "checksum/calculator.h"
#include "checksum/crc_parameters.h"

namespace binquelm::checksum {

// A CRC of any parameters known only at run time (width 1 to 64), one table lookup a byte.
// The parameters must be valid: width within range, every value within width bits.
std::unique_ptr<Calculator> MakeTableCrc(const CrcParameters& parameters);

}  // namespace binquelm::checksum
