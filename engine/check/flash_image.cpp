#include "check/flash_image.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

#include "image/memory_image.h"
#include "io/file_io.h"

namespace binquelm {

StartedInput StartFlashInput(NativeFile file) {
    return StartInput(std::move(file), kSniffBytes);
}

ContentKind RecogniseFile(const Sniff& sniff) {
    return RecogniseKind(sniff).value_or(ContentKind::kBinary);
}

namespace {

FlashImage ReadBinary(StartedInput input) {
    FlashImage image;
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

}  // namespace

FlashImage ReadFlashImage(StartedInput input, const InputRequest& request) {
    if (request.kind == ContentKind::kBinary) return ReadBinary(std::move(input));
    ReadWatch watch;
    InputRead read = ReadInput(std::move(input), request, watch);
    FlashImage image;
    image.kind = read.kind;
    if (read.load) {
        ToolchainLoad& load = *read.load;
        if (!load.HasErrors() && load.outside_image_text.empty()) {
            const auto bytes = MemoryImage().first(load.output_length);
            image.bytes.assign(bytes.begin(), bytes.end());
        }
        image.data_bytes = load.data_bytes;
        for (const auto& [first, last] : load.ranges) {
            image.data_ranges.push_back({static_cast<std::int64_t>(first - request.base),
                                         static_cast<std::int64_t>(last - request.base)});
        }
        image.load = std::move(load);
        return image;
    }
    const auto written = MemoryImage().first(std::min(watch.output_length, kMemoryImageSize));
    image.bytes.assign(written.begin(), written.end());
    image.data_ranges = watch.stored.Ranges();
    image.data_bytes = watch.stored.Count();
    image.findings = std::move(watch.findings);
    image.refusal = watch.refusal;
    return image;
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
