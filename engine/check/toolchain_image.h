#pragma once

#include <cstdint>

#include "check/flash_image.h"
#include "job/input_kind.h"
#include "job/toolchain_load.h"

namespace binquelm {

// An Intel HEX, S-record or ELF file read as to-bin reads it, for info and compare.
struct ToolchainImage {
    ToolchainLoad load;  // what the file holds, its addresses before any base
    // What to-bin writes, with the ranges as image offsets; empty bytes when the load has
    // errors or data outside the image, and to-bin would write nothing.
    FlashImage image;
    bool Converts() const { return !load.HasErrors() && load.outside_image_text.empty(); }
};

// Reads the whole input with its kind's strict reader, base becoming image offset 0.
ToolchainImage ReadToolchainImage(StartedInput input, ContentKind kind, std::uint64_t base);

}  // namespace binquelm
