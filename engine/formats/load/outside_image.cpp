#include "formats/load/outside_image.h"

#include "formats/load/address_text.h"
#include "image/memory_image.h"

namespace binquelm {

namespace {

constexpr std::size_t kListedRanges = 8;

std::string RangeText(const LoadedRange& range) {
    return AddressText(range.first) + " to " + AddressText(range.last);
}

}  // namespace

std::string OutsideImageText(const LoadReport& report) {
    if (report.ranges.empty()) return "no data lies inside the 2 MiB image";
    const std::uint64_t lowest = report.ranges.front().first;
    const std::uint64_t highest = report.ranges.back().last;
    const LoadedRange all{lowest, highest};
    if (highest - lowest < kMemoryImageSize) {
        return "data at " + RangeText(all) + " lies outside the 2 MiB image; --base " +
               AddressText(lowest) + " puts " + AddressText(lowest) + " at offset 0";
    }
    std::string text = "data at " + RangeText(all) +
                       " spans more than the 2 MiB image, so no --base fits; the ranges: ";
    for (std::size_t i = 0; i < report.ranges.size() && i < kListedRanges; ++i)
        text += (i == 0 ? "" : ", ") + RangeText(report.ranges[i]);
    if (report.ranges.size() > kListedRanges)
        text += " and " + std::to_string(report.ranges.size() - kListedRanges) + " more";
    return text;
}

}  // namespace binquelm
