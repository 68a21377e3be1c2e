#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>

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
    void AddRange(std::uint64_t first, std::uint64_t last);

    // A 2 MiB image has a few thousand ranges at most; a file that stores far more scattered
    // ranges outside it gets neighbours merged, so that memory stays bounded.
    static constexpr std::size_t kMostRanges = 4096;
    static constexpr std::size_t kOwnerBlock = 0x10000;

    std::uint64_t base_;
    std::span<std::uint8_t, kMemoryImageSize> image_;
    LoadReport& report_;
    OwnerName owner_name_;
    std::map<std::uint64_t, std::uint64_t> ranges_;  // first -> last
    std::uint64_t data_bytes_ = 0;
    std::uint64_t faults_not_listed_ = 0;
    // The owner of each byte stored in the image (0: none), allocated a 64 KiB block at a time.
    std::array<std::unique_ptr<std::uint32_t[]>, kMemoryImageSize / kOwnerBlock> owners_;
};

}  // namespace binquelm
