#include "formats/load/image_loader.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "base/hex_text.h"

namespace binquelm {

namespace {

constexpr std::uint64_t kPageBytes = AddressImage::kPageBytes;

// The pieces of [address, address + count) that fall in one page each.
template <typename EachPiece>
void ForEachPiece(std::uint64_t address, std::uint64_t count, EachPiece&& each_piece) {
    std::uint64_t done = 0;
    while (done < count) {
        const std::size_t at = AddressImage::PageOffset(address + done);
        const auto piece =
            static_cast<std::size_t>(std::min<std::uint64_t>(count - done, kPageBytes - at));
        each_piece(AddressImage::PageIndex(address + done), at, done, piece);
        done += piece;
    }
}

}  // namespace

void ImageLoader::Store(std::uint64_t address, std::span<const std::uint8_t> bytes,
                        std::uint64_t owner, std::uint64_t fault_line) {
    if (bytes.empty() || too_scattered_) return;
    const std::uint64_t room = std::numeric_limits<std::uint64_t>::max() - address;
    const std::uint64_t count = std::min<std::uint64_t>(bytes.size() - 1, room) + 1;
    bytes = bytes.first(static_cast<std::size_t>(count));
    // A record within the page the last one was in, on bytes not stored before: nearly every
    // record of a file, stored here at once.
    const std::size_t at = AddressImage::PageOffset(address);
    if (!tracking_owners_ && at + count <= kPageBytes) {
        if (AddressImage::Page* page = report_.stored.LastPage(AddressImage::PageIndex(address));
            page != nullptr && !page->AnyStored(at, static_cast<std::size_t>(count))) {
            std::copy(bytes.begin(), bytes.end(),
                      page->bytes.begin() + static_cast<std::ptrdiff_t>(at));
            page->MarkStored(at, static_cast<std::size_t>(count));
            AddToRuns(address, count, Stamp(owner));
            return;
        }
    }
    if (!MakePages(address, count)) return;
    if (AnyStored(address, count)) {
        if (!tracking_owners_) TrackOwners();
        StoreOverlapping(address, bytes, owner, fault_line);
        return;
    }
    report_.stored.Write(address, bytes);
    if (tracking_owners_) {
        const std::uint32_t stamp = Stamp(owner);
        for (std::uint64_t i = 0; i < count; ++i)
            OwnerAt(address + i) = stamp;
    } else {
        AddToRuns(address, count, Stamp(owner));
    }
}

bool ImageLoader::MakePages(std::uint64_t address, std::uint64_t count) {
    AddressImage& image = report_.stored;
    bool made = true;
    ForEachPiece(address, count, [&](std::uint64_t index, std::size_t, std::uint64_t, std::size_t) {
        if (!made) return;
        if (image.PageCount() >= kMostPages && image.FindPage(index) == nullptr) {
            too_scattered_ = true;
            made = false;
            AddFault({0, FaultKind::kScattered,
                      "the file stores data over more than 256 MiB of addresses, more than "
                      "binquelm reads; the data from " +
                          AddressText(address) + " on is not read"});
            return;
        }
        image.MakePage(index);
    });
    return made;
}

bool ImageLoader::AnyStored(std::uint64_t address, std::uint64_t count) {
    bool any = false;
    ForEachPiece(address, count,
                 [&](std::uint64_t index, std::size_t at, std::uint64_t, std::size_t piece) {
                     any = any || report_.stored.MakePage(index).AnyStored(at, piece);
                 });
    return any;
}

std::string ImageLoader::OverlapText(std::uint64_t owner, std::uint64_t fault_line,
                                     std::uint64_t at, std::uint8_t value, std::uint32_t earlier,
                                     std::uint8_t stored) const {
    // A fault framed with its line names the record by it already.
    const std::string who = fault_line != 0 ? "" : owner_name_(owner) + " ";
    return who + "stores " + ByteText(value) + " at " + AddressText(at) + ", where " +
           owner_name_(earlier) + " stored " + ByteText(stored);
}

void ImageLoader::StoreOverlapping(std::uint64_t address, std::span<const std::uint8_t> bytes,
                                   std::uint64_t owner, std::uint64_t fault_line) {
    const std::uint32_t stamp = Stamp(owner);
    std::vector<std::uint32_t> reported;  // earlier owners this record was already found against
    ForEachPiece(
        address, bytes.size(),
        [&](std::uint64_t index, std::size_t at, std::uint64_t done, std::size_t piece) {
            AddressImage::Page& page = report_.stored.MakePage(index);
            for (std::size_t i = 0; i < piece; ++i) {
                const std::uint64_t where = address + done + i;
                const std::uint8_t value = bytes[static_cast<std::size_t>(done + i)];
                std::uint32_t& earlier = OwnerAt(where);
                if (page.IsStored(at + i)) {
                    const std::uint8_t kept = page.bytes[at + i];
                    if (kept != value &&
                        std::find(reported.begin(), reported.end(), earlier) == reported.end()) {
                        reported.push_back(earlier);
                        AddFault({fault_line, FaultKind::kOverlap,
                                  OverlapText(owner, fault_line, where, value, earlier, kept)});
                    }
                    continue;  // the first value stays
                }
                earlier = stamp;
                page.bytes[at + i] = value;
                page.MarkStored(at + i, 1);
            }
        });
}

std::uint32_t& ImageLoader::OwnerAt(std::uint64_t address) {
    auto& owners = owners_[AddressImage::PageIndex(address)];
    if (!owners) owners = std::make_unique<std::uint32_t[]>(kPageBytes);  // zeroed
    return owners[AddressImage::PageOffset(address)];
}

void ImageLoader::AddToRuns(std::uint64_t address, std::uint64_t count, std::uint32_t owner) {
    if (!runs_.empty()) {
        Run& run = runs_.back();
        const std::uint64_t records = run.length / run.record_bytes;
        if (address == run.address + run.length && count == run.record_bytes &&
            run.length % run.record_bytes == 0 && run.first_owner + records == owner &&
            run.length <= std::numeric_limits<std::uint32_t>::max() - count) {
            run.length += static_cast<std::uint32_t>(count);
            return;
        }
    }
    if (count > std::numeric_limits<std::uint32_t>::max()) {
        // An ELF section of 4 GiB or more: its bytes get their owner one at a time.
        TrackOwners();
        for (std::uint64_t i = 0; i < count; ++i)
            OwnerAt(address + i) = owner;
        return;
    }
    const auto count32 = static_cast<std::uint32_t>(count);
    runs_.push_back({address, count32, owner, count32});
    if (runs_.size() == kMostRuns) TrackOwners();
}

void ImageLoader::TrackOwners() {
    for (const Run& run : runs_) {
        for (std::uint32_t at = 0; at < run.length; ++at)
            OwnerAt(run.address + at) = run.first_owner + at / run.record_bytes;
    }
    runs_ = {};
    tracking_owners_ = true;
}

std::vector<OwnedRange> ImageLoader::OwnedRanges() const {
    std::vector<OwnedRange> owned;
    if (!tracking_owners_) {
        for (const Run& run : runs_) {
            const std::uint64_t records = run.length / run.record_bytes;
            const std::uint64_t last = run.first_owner + (records == 0 ? 0 : records - 1) +
                                       (run.length % run.record_bytes != 0);
            owned.push_back({{run.address, run.address + (run.length - 1)},
                             run.first_owner,
                             last,
                             run.record_bytes});
        }
        std::sort(owned.begin(), owned.end(),
                  [](const auto& a, const auto& b) { return a.range.first < b.range.first; });
        return owned;
    }
    std::vector<std::uint64_t> pages;
    for (const auto& [index, owners] : owners_)
        pages.push_back(index);
    std::sort(pages.begin(), pages.end());
    for (const std::uint64_t index : pages) {
        const AddressImage::Page* page = report_.stored.FindPage(index);
        const std::uint32_t* owners = owners_.at(index).get();
        for (std::size_t at = 0; page != nullptr && at < kPageBytes; ++at) {
            if (!page->IsStored(at) || owners[at] == 0) continue;
            const std::uint64_t address = index * kPageBytes + at;
            const std::uint64_t owner = owners[at];
            if (!owned.empty() && owned.back().range.last + 1 == address &&
                (owner == owned.back().last_owner || owner == owned.back().last_owner + 1)) {
                owned.back().range.last = address;
                owned.back().last_owner = owner;
            } else {
                owned.push_back({{address, address}, owner, owner, 0});
            }
        }
    }
    return owned;
}

void ImageLoader::AddFault(LoadFault fault) {
    if (report_.faults.size() < kMostFaults) {
        report_.faults.push_back(std::move(fault));
    } else if (!fault.warning) {
        ++faults_not_listed_;
    }
}

void ImageLoader::Finish(std::uint64_t base, std::span<std::uint8_t, kMemoryImageSize> window) {
    if (faults_not_listed_ != 0) {
        report_.faults.push_back(
            {0, FaultKind::kMore,
             std::to_string(faults_not_listed_) + " more faults are not listed", false});
    }
    report_.owners = OwnedRanges();
    report_.ranges = report_.stored.Ranges();
    report_.data_bytes = report_.stored.Count();
    report_.extent = report_.stored.CopyWindow(base, window);
    report_.outside_image = report_.stored.AnyOutside(base, kMemoryImageSize);
}

}  // namespace binquelm
