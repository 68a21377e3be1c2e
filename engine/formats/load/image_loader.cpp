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

    const auto offset = static_cast<std::size_t>(first - base_);
    const auto count_in = static_cast<std::size_t>(last - first + 1);
    if (!tracking_owners_ &&
        laid_bytes_.Mark(static_cast<std::int64_t>(offset), static_cast<std::int64_t>(count_in))
                .count == 0) {
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(first - address), count_in,
                    image_.begin() + static_cast<std::ptrdiff_t>(offset));
        report_.extent = std::max<std::uint64_t>(report_.extent, offset + count_in);
        AddToRuns(offset, count_in, Stamp(owner));
        return;
    }
    if (!tracking_owners_) TrackOwners();
    StoreOverlapping(first, last, address, bytes, owner, fault_line);
}

void ImageLoader::StoreOverlapping(std::uint64_t first, std::uint64_t last, std::uint64_t address,
                                   std::span<const std::uint8_t> bytes, std::uint64_t owner,
                                   std::uint64_t fault_line) {
    const std::uint32_t stamp = Stamp(owner);
    std::vector<std::uint32_t> reported;  // earlier owners this record was already found against
    for (std::uint64_t step = 0; step <= last - first; ++step) {
        const std::uint64_t at = first + step;
        const auto offset = static_cast<std::size_t>(at - base_);
        std::uint32_t& earlier = OwnerAt(offset);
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

std::uint32_t& ImageLoader::OwnerAt(std::size_t offset) {
    auto& block = owners_[offset / kOwnerBlock];
    if (!block) block = std::make_unique<std::uint32_t[]>(kOwnerBlock);  // zeroed
    return block[offset % kOwnerBlock];
}

void ImageLoader::AddToRuns(std::size_t offset, std::size_t count, std::uint32_t owner) {
    if (!runs_.empty()) {
        Run& run = runs_.back();
        const std::uint64_t records = run.length / run.record_bytes;
        if (offset == std::size_t{run.offset} + run.length && count == run.record_bytes &&
            run.length % run.record_bytes == 0 && run.first_owner + records == owner) {
            run.length += static_cast<std::uint32_t>(count);
            return;
        }
    }
    const auto offset32 = static_cast<std::uint32_t>(offset);
    const auto count32 = static_cast<std::uint32_t>(count);
    runs_.push_back({offset32, count32, owner, count32});
    if (runs_.size() == kMostRuns) TrackOwners();
}

void ImageLoader::TrackOwners() {
    for (const Run& run : runs_) {
        for (std::uint32_t at = 0; at < run.length; ++at)
            OwnerAt(std::size_t{run.offset} + at) = run.first_owner + at / run.record_bytes;
    }
    runs_ = {};
    tracking_owners_ = true;
}

void ImageLoader::AddRange(std::uint64_t first, std::uint64_t last) {
    // Most files store their records in ascending order, each right after the one before.
    if (!ranges_.empty()) {
        std::uint64_t& highest_last = ranges_.rbegin()->second;
        if (highest_last != std::numeric_limits<std::uint64_t>::max() &&
            first == highest_last + 1) {
            highest_last = last;
            data_bytes_ += last - first + 1;
            return;
        }
    }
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
