#include "formats/load/outside_image.h"

#include "base/hex_text.h"
#include "image/image_bounds.h"
#include "image/memory_image.h"

namespace binquelm {

namespace {

constexpr std::size_t kListedRanges = 8;
constexpr std::uint64_t kBoundary = 0x10000;

}  // namespace

std::optional<std::uint64_t> FittingBase(const ByteRange& span) {
    const std::uint64_t boundary = span.first / kBoundary * kBoundary;
    if (span.last - boundary < kMemoryImageSize) return boundary;
    if (span.last - span.first < kMemoryImageSize) return span.first;
    return std::nullopt;
}

std::string OutsideImageText(const LoadReport& report) {
    if (report.ranges.empty()) return "no data lies inside the 2 MiB image";
    const LoadedRange all{report.ranges.front().first, report.ranges.back().last};
    if (const auto base = FittingBase(all)) {
        return "data at " + AddressRangeText(all.first, all.last) +
               " lies outside the 2 MiB image; --base " + AddressText(*base) +
               " fits it, placing " + AddressText(all.first) + " at offset " +
               OffsetText(static_cast<std::int64_t>(all.first - *base));
    }
    std::string text = "data at " + AddressRangeText(all.first, all.last) +
                       " spans more than the 2 MiB image, so no --base fits; the ranges: ";
    for (std::size_t i = 0; i < report.ranges.size() && i < kListedRanges; ++i)
        text += (i == 0 ? "" : ", ") + AddressText(report.ranges[i].first) + " to " +
                AddressText(report.ranges[i].last);
    if (report.ranges.size() > kListedRanges)
        text += " and " + std::to_string(report.ranges.size() - kListedRanges) + " more";
    return text;
}

}  // namespace binquelm
