#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "formats/load/load_report.h"
#include "image/memory_image.h"

namespace binquelm::fuzz {

// The bases the strict readers' fuzzers try: none, and a microcontroller's flash.
inline std::uint64_t FuzzBase(std::size_t size) {
    return size % 2 == 0 ? 0 : 0x08000000;
}

// What must hold whatever a strict reader was given: nothing stored at or past the extent it
// reports, and the extent inside the image (AddressSanitizer watches the image's own bounds).
inline void CheckLoad(const LoadReport& report) {
    if (report.extent > kMemoryImageSize) std::abort();
    if (report.extent > 0 && report.ranges.empty()) std::abort();
    static const std::vector<std::uint8_t> erased(kMemoryImageSize, 0xFF);
    const auto image = MemoryImage();
    const auto extent = static_cast<std::size_t>(report.extent);
    if (std::memcmp(image.data() + extent, erased.data(), kMemoryImageSize - extent) != 0) {
        std::abort();
    }
}

}  // namespace binquelm::fuzz
