#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "memory_image.h"

namespace binquelm {

// Lays hex dump lines into the image. A line is sifted down to its hexadecimal digits (either
// case) and colons; the digits before the first colon are the address, the next 32 sifted
// characters sixteen bytes. Nothing else of the line matters, so any text of the form
// "address: bytes" reads, and no line is ever malformed. Bytes below address 0 are dropped;
// a line reaching past the image is refused.
class StdHexReader {
  public:
    static constexpr std::uint8_t kErased = 0xFF;
    static constexpr int kLineBytes = 16;
    static constexpr char kColon = ':';

    // Fills the whole image with 0xFF.
    explicit StdHexReader(std::span<std::uint8_t, kMemoryImageSize> image);

    // Reads one line (without its line end). Throws ConversionError for a line reaching past the
    // image.
    void ReadLine(std::string_view line);

    std::uint64_t lines() const { return lines_; }
    // The highest address + 16 of the lines that carried an address; 0 before any. The output is
    // exactly this long.
    std::size_t extent() const { return static_cast<std::size_t>(extent_); }

  private:
    std::span<std::uint8_t, kMemoryImageSize> image_;
    std::int64_t extent_ = 0;
    std::uint64_t lines_ = 0;
};

}  // namespace binquelm
