#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "formats/load/load_report.h"
#include "image/address_image.h"
#include "image/memory_image.h"

namespace binquelm {

// What the strict readers share: storing a record's bytes at their addresses, wherever they lie,
// and the check that no two records store different values at one address. Each record is known
// by its owner: the line of a text file, the section of an ELF.
class ImageLoader {
  public:
    // Names an owner in a fault's text: "line 12", "section .data".
    using OwnerName = std::function<std::string(std::uint64_t owner)>;

    ImageLoader(LoadReport& report, OwnerName owner_name)
        : report_(report), owner_name_(std::move(owner_name)) {}

    // Stores bytes from address on (addresses past 2^64 - 1 are not stored). A byte that differs
    // from one an earlier owner stored at that address is an error at fault_line, one for each
    // record and earlier owner; the first value stays.
    void Store(std::uint64_t address, std::span<const std::uint8_t> bytes, std::uint64_t owner,
               std::uint64_t fault_line);

    // Adds a fault to the report. Past kMostFaults the rest are only counted, and Finish says
    // how many, so that a file of millions of bad lines costs no more memory than a few.
    void AddFault(LoadFault fault);
    // A fault of the record at line: an error, or a warning that leaves the image as read.
    void Fault(std::uint64_t line, FaultKind kind, std::string text) {
        AddFault({line, kind, std::move(text), false});
    }
    void Warn(std::uint64_t line, FaultKind kind, std::string text) {
        AddFault({line, kind, std::move(text), true});
    }
    const LoadReport& report() const { return report_; }

    // Puts the ranges and the data count into the report, and the image at base into window
    // (0xFF where nothing is stored): the extent, and whether data lies outside it.
    void Finish(std::uint64_t base, std::span<std::uint8_t, kMemoryImageSize> window);

    static constexpr std::size_t kMostFaults = 10000;
    // Pages of 4 KiB: 256 MiB of addresses holding data, far beyond any flash binquelm writes,
    // so that a crafted file of scattered bytes cannot take the machine's memory.
    static constexpr std::size_t kMostPages = 0x10000;

  private:
    // Records stored while no two records had met, as runs: bytes [address, address + length)
    // stored by records of record_bytes bytes each, one after the other, whose owners count up
    // from first_owner (the lines of a file, mostly). Enough to name the owner of each byte later.
    struct Run {
        std::uint64_t address;
        std::uint32_t length;
        std::uint32_t first_owner;
        std::uint32_t record_bytes;
    };

    // Owners past 2^32 - 1 (lines of a file of billions) share the last stamp.
    static std::uint32_t Stamp(std::uint64_t owner) {
        return static_cast<std::uint32_t>(
            std::min<std::uint64_t>(owner, std::numeric_limits<std::uint32_t>::max()));
    }
    bool MakePages(std::uint64_t address, std::uint64_t count);
    bool AnyStored(std::uint64_t address, std::uint64_t count);
    void AddToRuns(std::uint64_t address, std::uint64_t count, std::uint32_t owner);
    void TrackOwners();
    std::vector<OwnedRange> OwnedRanges() const;
    std::uint32_t& OwnerAt(std::uint64_t address);
    void StoreOverlapping(std::uint64_t address, std::span<const std::uint8_t> bytes,
                          std::uint64_t owner, std::uint64_t fault_line);
    std::string OverlapText(std::uint64_t owner, std::uint64_t fault_line, std::uint64_t at,
                            std::uint8_t value, std::uint32_t earlier, std::uint8_t stored) const;

    // A file whose records break runs this often has its owners tracked a byte at a time.
    static constexpr std::size_t kMostRuns = 0x10000;

    LoadReport& report_;
    OwnerName owner_name_;
    std::uint64_t faults_not_listed_ = 0;
    bool too_scattered_ = false;
    // Records seldom overlap, so the image's bit a byte says what is stored, and the records are
    // only listed as runs; the first time two records meet (or the list is long), the owner of
    // every byte is tracked from then on, in a table of 4 bytes a byte for each page.
    std::vector<Run> runs_;
    bool tracking_owners_ = false;
    std::unordered_map<std::uint64_t, std::unique_ptr<std::uint32_t[]>> owners_;
};

}  // namespace binquelm
