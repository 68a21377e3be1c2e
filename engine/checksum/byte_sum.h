#pragma once

#include <memory>

#include "checksum/calculator.h"

namespace binquelm::checksum {

// What is written of the sum of the bytes, modulo 2^bits.
enum class SumForm {
    kPlain,       // the sum itself
    kNegated,     // its two's complement: the bytes and the value then sum to 0
    kComplement,  // its one's complement: the bytes and the value then sum to all ones
};

// bits: 8, 16 or 32.
std::unique_ptr<Calculator> MakeByteSum(int bits, SumForm form);

}  // namespace binquelm::checksum
