#include "image/flash_bytes.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace binquelm {

std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
    uLong crc = crc32(0L, Z_NULL, 0);
    constexpr std::size_t kChunk = std::numeric_limits<uInt>::max();
    for (std::size_t at = 0; at < bytes.size(); at += kChunk) {
        const std::size_t size = std::min(kChunk, bytes.size() - at);
        crc = crc32(crc, bytes.data() + at, static_cast<uInt>(size));
    }
    return static_cast<std::uint32_t>(crc);
}

void FlashBytes::Copy(std::uint64_t first, std::span<std::uint8_t> out) const {
    if (stored_ != nullptr) {
        stored_->CopyWindow(first, out);
        return;
    }
    std::fill(out.begin(), out.end(), std::uint8_t{0xFF});
    const std::uint64_t image_end = origin_ + image_.size();
    const std::uint64_t from = std::max(first, origin_);
    const std::uint64_t to = std::min<std::uint64_t>(first + out.size(), image_end);
    if (from < to) {
        std::copy(image_.begin() + static_cast<std::ptrdiff_t>(from - origin_),
                  image_.begin() + static_cast<std::ptrdiff_t>(to - origin_),
                  out.begin() + static_cast<std::ptrdiff_t>(from - first));
    }
}

std::uint32_t FlashBytes::Crc32Of(const ByteRange& range) const {
    constexpr std::uint64_t kChunk = 64 * 1024;
    std::vector<std::uint8_t> chunk(kChunk);
    uLong crc = crc32(0L, Z_NULL, 0);
    for (std::uint64_t at = range.first;;) {
        const std::uint64_t left = range.last - at;  // one less than the bytes left
        const auto size = static_cast<std::size_t>(std::min(kChunk - 1, left) + 1);
        Copy(at, std::span(chunk.data(), size));
        crc = crc32(crc, chunk.data(), static_cast<uInt>(size));
        if (left < kChunk) break;
        at += size;
    }
    return static_cast<std::uint32_t>(crc);
}

}  // namespace binquelm
