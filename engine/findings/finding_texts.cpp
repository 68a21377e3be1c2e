#include "findings/finding_texts.h"

#include "base/hex_codec.h"
#include "image/image_bounds.h"

namespace binquelm {

std::string OverlapText(const StoredBytes::Overlap& overlap) {
    const auto span = static_cast<std::uint64_t>(overlap.last - overlap.first + 1);
    if (span == overlap.count)
        return "overwrites " + OffsetRangeText(overlap.first, overlap.last) +
               ", stored by an earlier line";
    return "overwrites " + std::to_string(overlap.count) + " bytes from " +
           OffsetRangeText(overlap.first, overlap.last) + ", stored by earlier lines";
}

std::string BytesText(std::span<const std::uint8_t> bytes, std::size_t max_bytes) {
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == max_bytes) return text + " ...";
        if (i > 0) text += ' ';
        text += ByteText(bytes[i]);
    }
    return text;
}

std::string CountText(std::uint64_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace binquelm
