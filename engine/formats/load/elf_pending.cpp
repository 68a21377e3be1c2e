// Stands in for the ELF reader until it is merged.
#include "formats/load/readers.h"

namespace binquelm {

LoadReport ReadElf(NativeFile&, std::uint64_t, std::span<std::uint8_t, kMemoryImageSize> image) {
    std::fill(image.begin(), image.end(), 0xFF);
    LoadReport report;
    report.faults.push_back({0, "elf", "this build reads no ELF files yet", false});
    return report;
}

}  // namespace binquelm
