#include "image/memory_image.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace binquelm {

namespace {

#if defined(__linux__)
// Aligned to its own size, so that the kernel can back the whole image with one huge page:
// filling it then takes one page fault instead of 512 (page faults of dump-to-bin: bench/NOTES.md).
constexpr std::size_t kImageAlignment = kMemoryImageSize;
#else
// Windows object files align to 8 KiB at most.
constexpr std::size_t kImageAlignment = 4096;
#endif

alignas(kImageAlignment) std::uint8_t image[kMemoryImageSize];

}  // namespace

std::span<std::uint8_t, kMemoryImageSize> MemoryImage() {
#if defined(__linux__)
    // Only a hint: where huge pages are off, the image is ordinary memory.
    static const bool advised = ::madvise(image, kMemoryImageSize, MADV_HUGEPAGE) == 0;
    (void)advised;
#endif
    return std::span<std::uint8_t, kMemoryImageSize>(image);
}

}  // namespace binquelm
