#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace binquelm {

inline constexpr std::size_t kMemoryImageSize = 0x200000;  // 2 MiB
inline constexpr std::size_t kBlockSize = 0x10000;         // 64 KiB
inline constexpr std::uint8_t kErased = 0xFF;              // a byte no text has set

// The sizes of the images a programmer expects: 512 KiB, 1 MiB, 2 MiB.
inline constexpr std::size_t kStandardImageSizes[] = {0x80000, 0x100000, kMemoryImageSize};

// The smallest standard size that holds an image of extent bytes (the whole image beyond 2 MiB).
constexpr std::size_t SmallestStandardSize(std::uint64_t extent) {
    for (const std::size_t size : kStandardImageSizes)
        if (extent <= size) return size;
    return kMemoryImageSize;
}

// The one 2 MiB image that lives as long as the program. The text readers fill it with 0xFF and
// lay their bytes into it, where info and compare then find them; both writers borrow its first
// 64 KiB as the buffer of the binary input they read. No converter allocates memory of this size.
std::span<std::uint8_t, kMemoryImageSize> MemoryImage();

}  // namespace binquelm
