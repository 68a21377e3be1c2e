#pragma once

#include <cstdint>
#include <string>

#include "formats/load/load_report.h"

namespace binquelm {

// Why data outside [base, base + 2 MiB) was not converted, naming the lowest and highest address
// the file holds and the --base that fits, or, where the data span more than the image, that no
// base fits and the ranges: "data at 0x08000000 to 0x0801A3FF lies outside the 2 MiB image;
// --base 0x08000000 puts 0x08000000 at offset 0".
std::string OutsideImageText(const LoadReport& report);

}  // namespace binquelm
