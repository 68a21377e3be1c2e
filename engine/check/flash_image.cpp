#include "check/flash_image.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

#include "check/read_with_check.h"
#include "image/memory_image.h"
#include "io/file_io.h"

namespace binquelm {

StartedInput StartFlashInput(NativeFile file) {
    return StartInput(std::move(file), kSniffBytes);
}

ContentKind RecogniseFile(const Sniff& sniff) {
    if (sniff.kind == ContentKind::kQuelmHex) return ContentKind::kQuelmHex;
    if (sniff.kind == ContentKind::kHexDump) return ContentKind::kHexDump;
    if (sniff.kind == ContentKind::kSRecord) return ContentKind::kSRecord;
    if (sniff.kind == ContentKind::kElf) return ContentKind::kElf;
    return ContentKind::kBinary;
}

FlashImage ReadFlashImage(StartedInput input, ContentKind kind) {
    FlashImage image;
    image.kind = kind;
    if (kind == ContentKind::kBinary) {
        image.bytes.assign(input.head.begin(), input.head.end());
        std::size_t used = image.bytes.size();
        if (!input.ended) {
            BinaryInputFile file(std::move(input.file), used);
            // A stream has no size: read in blocks until it ends.
            constexpr std::size_t kBlock = 64 * 1024;
            while (!file.AtEnd()) {
                image.bytes.resize(used + kBlock);
                used += file.Read(image.bytes.data() + used, kBlock);
            }
            image.bytes.resize(used);
        }
        image.data_bytes = used;
        if (used > 0) image.data_ranges.push_back({0, static_cast<std::int64_t>(used) - 1});
        return image;
    }
    ReadWatch watch;
    ReadTextWithCheck(kind, std::move(input), watch);
    const auto written = MemoryImage().first(std::min(watch.output_length, kMemoryImageSize));
    image.bytes.assign(written.begin(), written.end());
    image.data_ranges = watch.stored.Ranges();
    image.data_bytes = watch.stored.Count();
    image.findings = std::move(watch.findings);
    return image;
}

std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
    uLong crc = crc32(0L, Z_NULL, 0);
    constexpr std::size_t kChunk = std::numeric_limits<uInt>::max();
    for (std::size_t at = 0; at < bytes.size(); at += kChunk) {
        const std::size_t size = std::min(kChunk, bytes.size() - at);
        crc = crc32(crc, bytes.data() + at, static_cast<uInt>(size));
    }
    return static_cast<std::uint32_t>(crc);
}

std::vector<AddressRange> DifferingRanges(std::span<const std::uint8_t> a,
                                          std::span<const std::uint8_t> b) {
    std::vector<AddressRange> ranges;
    const auto end = static_cast<std::int64_t>(std::max(a.size(), b.size()));
    std::int64_t at = 0;
    while (at < end) {
        // The common span is compared in blocks first, which is where equal images spend their
        // time.
        const auto common = static_cast<std::int64_t>(std::min(a.size(), b.size()));
        if (at < common) {
            const auto mismatch = std::mismatch(a.begin() + at, a.begin() + common, b.begin() + at);
            at = mismatch.first - a.begin();
            if (at == common) continue;
        } else if (FlashByte(a, at) == FlashByte(b, at)) {
            ++at;
            continue;
        }
        const std::int64_t first = at;
        while (at < end && FlashByte(a, at) != FlashByte(b, at))
            ++at;
        ranges.push_back({first, at - 1});
    }
    return ranges;
}

}  // namespace binquelm
