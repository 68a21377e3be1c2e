#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "check/stored_bytes.h"
#include "formats/load/load_report.h"
#include "image/memory_image.h"

namespace binquelm {

// What the strict readers share: laying a record's bytes at address - base, the list of address
// ranges the file stores, and the check that no two records store different values at one
// address. Each record is known by its owner: the line of a text file, the section of an ELF.
class ImageLoader {
  public:
    // Names an owner in a fault's text: "line 12", "section .data".
    using OwnerName = std::function<std::string(std::uint64_t owner)>;

    // Fills the image with 0xFF.
    ImageLoader(std::uint64_t base, std::span<std::uint8_t, kMemoryImageSize> image,
                LoadReport& report, OwnerName owner_name);

    // Stores bytes from address on (addresses past 2^64 - 1 are not stored). A byte outside the
    // image is counted in the ranges only, since there is no memory to compare it in. A byte that
    // differs from one an earlier owner stored at that address is an error at fault_line, one
    // for each record and earlier owner.
    void Store(std::uint64_t address, std::span<const std::uint8_t> bytes, std::uint64_t owner,
               std::uint64_t fault_line);

    // Adds a fault to the report. Past kMostFaults the rest are only counted, and Finish says
    // how many, so that a file of millions of bad lines costs no more memory than a few.
    void AddFault(LoadFault fault);

    // Puts the ranges and the data count into the report.
    void Finish();

    static constexpr std::size_t kMostFaults = 10000;

  private:
    // Records laid into the image while no two records had met, as runs: bytes [offset,
    // offset + length) laid by records of record_bytes bytes each, one after the other, whose
    // owners count up from first_owner (the lines of a file, mostly). Enough to name the owner
    // of each byte later.
    struct Run {
        std::uint32_t offset;
        std::uint32_t length;
        std::uint32_t first_owner;
        std::uint32_t record_bytes;
    };

    void AddRange(std::uint64_t first, std::uint64_t last);
    void AddToRuns(std::size_t offset, std::size_t count, std::uint32_t owner);
    void TrackOwners();
    std::uint32_t& OwnerAt(std::size_t offset);
    // Owners past 2^32 - 1 (lines of a file of billions) share the last stamp.
    static std::uint32_t Stamp(std::uint64_t owner) {
        return static_cast<std::uint32_t>(
            std::min<std::uint64_t>(owner, std::numeric_limits<std::uint32_t>::max()));
    }
    void StoreOverlapping(std::uint64_t first, std::uint64_t last, std::uint64_t address,
                          std::span<const std::uint8_t> bytes, std::uint64_t owner,
                          std::uint64_t fault_line);

    // A 2 MiB image has a few thousand ranges at most; a file that stores far more scattered
    // ranges outside it gets neighbours merged, so that memory stays bounded.
    static constexpr std::size_t kMostRanges = 4096;
    static constexpr std::size_t kOwnerBlock = 0x10000;
    // A file whose records break runs this often has its owners tracked a byte at a time.
    static constexpr std::size_t kMostRuns = 0x10000;

    std::uint64_t base_;
    std::span<std::uint8_t, kMemoryImageSize> image_;
    LoadReport& report_;
    OwnerName owner_name_;
    std::map<std::uint64_t, std::uint64_t> ranges_;  // first -> last
    std::uint64_t data_bytes_ = 0;
    std::uint64_t faults_not_listed_ = 0;
    // Records seldom overlap, so a bit a byte says what is laid, and the records are only
    // listed as runs; the first time two records meet (or the list is long), the owner of every
    // byte is tracked from then on, in a table that costs 4 bytes a byte.
    StoredBytes laid_bytes_;
    std::vector<Run> runs_;
    bool tracking_owners_ = false;
    // The owner of each byte stored in the image (0: none), allocated a 64 KiB block at a time.
    std::array<std::unique_ptr<std::uint32_t[]>, kMemoryImageSize / kOwnerBlock> owners_;
};

}  // namespace binquelm
