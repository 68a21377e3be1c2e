#include "memory_image.h"

namespace binquelm {

std::span<std::uint8_t, kMemoryImageSize> MemoryImage() {
    alignas(64) static std::uint8_t image[kMemoryImageSize];
    return std::span<std::uint8_t, kMemoryImageSize>(image);
}

}  // namespace binquelm
