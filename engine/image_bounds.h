#pragma once

#include <cstdint>

#include "memory_image.h"

namespace binquelm {

// The readers refuse a text that asks for bytes the image cannot hold, rather than drop them or
// write a shortened file: both would lose data without a word. The refusal ends the conversion
// like a failed read, so the output is left created and empty.

inline constexpr std::int64_t kImageEnd = static_cast<std::int64_t>(kMemoryImageSize);

// Throws ConversionError naming the input line and the addresses first to last it puts data at.
[[noreturn]] void RefuseDataOutsideImage(std::uint64_t line, std::int64_t first, std::int64_t last);

// Throws ConversionError naming the input line that asks for an image of `length` bytes.
[[noreturn]] void RefuseImageLength(std::uint64_t line, std::int64_t length);

}  // namespace binquelm
