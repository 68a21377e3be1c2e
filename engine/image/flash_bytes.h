#pragma once

#include <cstdint>
#include <span>

#include "image/address_image.h"

namespace binquelm {

// CRC-32 with the IEEE polynomial, as zlib and flash programmers give it.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes);

// The bytes a file programs, by address: an image's bytes from an origin, or every byte a
// toolchain's file stores; 0xFF where nothing is, as erased flash reads.
class FlashBytes {
  public:
    FlashBytes(std::span<const std::uint8_t> image, std::uint64_t origin)
        : image_(image), origin_(origin) {}
    explicit FlashBytes(const AddressImage& stored) : stored_(&stored) {}

    void Copy(std::uint64_t first, std::span<std::uint8_t> out) const;
    // The CRC-32 of the bytes first to last.
    std::uint32_t Crc32Of(const ByteRange& range) const;

  private:
    const AddressImage* stored_ = nullptr;
    std::span<const std::uint8_t> image_;
    std::uint64_t origin_ = 0;
};

}  // namespace binquelm
