#include "formats/load/image_loader.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <vector>

#include "formats/load/address_text.h"

namespace binquelm {

ImageLoader::ImageLoader(std::uint64_t base, std::span<std::uint8_t, kMemoryImageSize> image,
                         LoadReport& report, OwnerName owner_name)
    : base_(base), image_(image), report_(report), owner_name_(std::move(owner_name)) {
    std::fill(image_.begin(), image_.end(), std::uint8_t{0xFF});
}

void ImageLoader::Store(std::uint64_t address, std::span<const std::uint8_t> bytes,
                        std::uint64_t owner, std::uint64_t fault_line) {
    if (bytes.empty()) return;
    const std::uint64_t room = std::numeric_limits<std::uint64_t>::max() - address;
    const std::uint64_t count = std::min<std::uint64_t>(bytes.size() - 1, room) + 1;
    AddRange(address, address + (count - 1));

    // The part that lies inside [base, base + 2 MiB).
    const std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
    const std::uint64_t image_last =
        base_ > max - (kMemoryImageSize - 1) ? max : base_ + (kMemoryImageSize - 1);
    const std::uint64_t record_last = address + (count - 1);
    if (address < base_ || record_last > image_last) report_.outside_image = true;
    const std::uint64_t first = std::max(address, base_);
    const std::uint64_t last = std::min(record_last, image_last);
    if (first > last) return;

    const auto stamp = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(owner, std::numeric_limits<std::uint32_t>::max()));
    std::vector<std::uint32_t> reported;  // earlier owners this record was already found against
    for (std::uint64_t step = 0; step <= last - first; ++step) {
        const std::uint64_t at = first + step;
        const auto offset = static_cast<std::size_t>(at - base_);
        auto& block = owners_[offset / kOwnerBlock];
        if (!block) block = std::make_unique<std::uint32_t[]>(kOwnerBlock);  // zeroed
        std::uint32_t& earlier = block[offset % kOwnerBlock];
        const std::uint8_t value = bytes[static_cast<std::size_t>(at - address)];
        if (earlier != 0) {
            if (image_[offset] != value &&
                std::find(reported.begin(), reported.end(), earlier) == reported.end()) {
                reported.push_back(earlier);
                AddFault({fault_line, "overlap",
                          owner_name_(owner) + " stores " + ByteText(value) + " at " +
                              AddressText(at) + ", where " + owner_name_(earlier) + " stored " +
                              ByteText(image_[offset])});
            }
            continue;  // the first value stays
        }
        earlier = stamp;
        image_[offset] = value;
        report_.extent = std::max<std::uint64_t>(report_.extent, offset + 1);
    }
}

void ImageLoader::AddRange(std::uint64_t first, std::uint64_t last) {
    // Merge with every range it touches or overlaps, counting only the addresses that are new.
    std::uint64_t new_bytes = last - first + 1;
    auto it = ranges_.upper_bound(first);
    if (it != ranges_.begin()) {
        auto before = std::prev(it);
        if (first == 0 || before->second >= first - 1) it = before;
    }
    while (it != ranges_.end() &&
           (last == std::numeric_limits<std::uint64_t>::max() || it->first <= last + 1)) {
        const std::uint64_t overlap_first = std::max(first, it->first);
        const std::uint64_t overlap_last = std::min(last, it->second);
        if (overlap_first <= overlap_last) new_bytes -= overlap_last - overlap_first + 1;
        first = std::min(first, it->first);
        last = std::max(last, it->second);
        it = ranges_.erase(it);
    }
    data_bytes_ += new_bytes;
    if (ranges_.size() >= kMostRanges) {
        // Join the new range with its nearer neighbour (the gap between counts as no data).
        auto next = ranges_.lower_bound(first);
        const bool has_next = next != ranges_.end();
        const bool has_prev = next != ranges_.begin();
        const std::uint64_t gap_next = has_next ? next->first - last : UINT64_MAX;
        const std::uint64_t gap_prev = has_prev ? first - std::prev(next)->second : UINT64_MAX;
        if (gap_prev <= gap_next) {
            auto prev = std::prev(next);
            first = prev->first;
            ranges_.erase(prev);
        } else {
            last = next->second;
            ranges_.erase(next);
        }
    }
    ranges_.emplace(first, last);
}

void ImageLoader::AddFault(LoadFault fault) {
    if (report_.faults.size() < kMostFaults) {
        report_.faults.push_back(std::move(fault));
    } else if (!fault.warning) {
        ++faults_not_listed_;
    }
}

void ImageLoader::Finish() {
    if (faults_not_listed_ != 0) {
        report_.faults.push_back(
            {0, "more", std::to_string(faults_not_listed_) + " more faults are not listed", false});
    }
    report_.ranges.clear();
    for (const auto& [first, last] : ranges_)
        report_.ranges.push_back({first, last});
    report_.data_bytes = data_bytes_;
}

}  // namespace binquelm
