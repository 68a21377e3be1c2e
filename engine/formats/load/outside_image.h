#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "formats/load/load_report.h"

namespace binquelm {

// The base that puts data from lowest to highest into the 2 MiB image: the lowest 64 KiB boundary
// from which it fits, as flash starts on one (0x08000000 for data from 0x08004123 on), or the
// lowest address itself where no boundary does; none where the data span more than the image.
std::optional<std::uint64_t> FittingBase(const ByteRange& span);

// Why data outside [base, base + 2 MiB) was not converted, naming the lowest and highest address
// the file holds and the --base that fits, or, where the data span more than the image, that no
// base fits and the ranges: "data at 0x08004000 to 0x0801A3FF lies outside the 2 MiB image;
// --base 0x08000000 fits it, placing 0x08004000 at offset 0x4000".
std::string OutsideImageText(const LoadReport& report);

}  // namespace binquelm
