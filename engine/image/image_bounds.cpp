#include "image/image_bounds.h"

#include <string>
#include <utility>

#include "base/hex_codec.h"
#include "io/io_error.h"

namespace binquelm {

namespace {

constexpr const char* kLeftEmpty = "; the output was left empty";

}  // namespace

DataOutsideImage::DataOutsideImage(std::uint64_t line, std::string reason)
    : ConversionError("Line " + std::to_string(line) + " " + reason + kLeftEmpty),
      line_(line),
      reason_(std::move(reason)) {}

void RefuseDataOutsideImage(std::uint64_t line, std::int64_t first, std::int64_t last) {
    const std::string where = first == last
                                  ? "a byte at " + OffsetText(first)
                                  : "data at " + OffsetText(first) + " to " + OffsetText(last);
    throw DataOutsideImage(line, "puts " + where + ", outside the 2 MiB image (" + OffsetText(0) +
                                     " to " + OffsetText(kImageEnd - 1) + ")");
}

void RefuseImageLength(std::uint64_t line, std::int64_t length) {
    throw DataOutsideImage(line, "makes the image " + OffsetText(length) +
                                     " bytes long, more than the 2 MiB (" + OffsetText(kImageEnd) +
                                     " bytes) it holds");
}

}  // namespace binquelm
