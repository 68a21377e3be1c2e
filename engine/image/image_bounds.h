#pragma once

#include <cstdint>
#include <string>

#include "base/hex_text.h"
#include "image/memory_image.h"
#include "io/io_error.h"

namespace binquelm {

// The readers refuse a text that asks for bytes the image cannot hold, rather than drop them or
// write a shortened file: both would lose data without a word. The refusal ends the conversion
// like a failed read, so the output is left created and empty.

inline constexpr std::int64_t kImageEnd = static_cast<std::int64_t>(kMemoryImageSize);

// The refusal, with the line it happened at and what that line asked for, so that a check of the
// text can say it in its own words.
class DataOutsideImage : public ConversionError {
  public:
    DataOutsideImage(std::uint64_t line, std::string reason);
    std::uint64_t line() const { return line_; }
    // "puts a byte at 0x200000, outside the 2 MiB image (0x0 to 0x1FFFFF)"
    const std::string& reason() const { return reason_; }

  private:
    std::uint64_t line_;
    std::string reason_;
};

// Throws DataOutsideImage naming the input line and the addresses first to last it puts data at.
[[noreturn]] void RefuseDataOutsideImage(std::uint64_t line, std::int64_t first, std::int64_t last);

// Throws DataOutsideImage naming the input line that asks for an image of `length` bytes.
[[noreturn]] void RefuseImageLength(std::uint64_t line, std::int64_t length);

}  // namespace binquelm
