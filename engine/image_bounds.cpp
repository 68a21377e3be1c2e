#include "image_bounds.h"

#include <string>

#include "hex_codec.h"
#include "io_error.h"

namespace binquelm {

namespace {

constexpr const char* kLeftEmpty = "; the output was left empty";

// "0x1F0000", or "-0x10" for an address below the image.
std::string Address(std::int64_t value) {
    const std::uint64_t magnitude =
        value < 0 ? static_cast<std::uint64_t>(-value) : static_cast<std::uint64_t>(value);
    char digits[17];
    int used = 0;
    std::uint64_t rest = magnitude;
    do {
        digits[used++] = HexDigits[rest % 16];
        rest /= 16;
    } while (rest > 0);
    std::string text = value < 0 ? "-0x" : "0x";
    while (used > 0)
        text += digits[--used];
    return text;
}

}  // namespace

void RefuseDataOutsideImage(std::uint64_t line, std::int64_t first, std::int64_t last) {
    const std::string where = first == last ? "a byte at " + Address(first)
                                            : "data at " + Address(first) + " to " + Address(last);
    throw ConversionError("Line " + std::to_string(line) + " puts " + where +
                          ", outside the 2 MiB image (" + Address(0) + " to " +
                          Address(kImageEnd - 1) + ")" + kLeftEmpty);
}

void RefuseImageLength(std::uint64_t line, std::int64_t length) {
    throw ConversionError("Line " + std::to_string(line) + " makes the image " + Address(length) +
                          " bytes long, more than the 2 MiB (" + Address(kImageEnd) +
                          " bytes) it holds" + kLeftEmpty);
}

}  // namespace binquelm
