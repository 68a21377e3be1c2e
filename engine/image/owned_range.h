#pragma once

#include <cstdint>
#include <utility>

#include "image/address_image.h"

namespace binquelm {

// Which owners (lines of a text file, sections or program headers of an ELF, counted from 1)
// stored the bytes of a range: those from first_owner to last_owner.
struct OwnedRange {
    ByteRange range;
    std::uint64_t first_owner = 0;
    std::uint64_t last_owner = 0;
    // Records of this many bytes each, one owner after the other, from the range's start; 0 where
    // they were not of one size, and only first_owner and last_owner are known.
    std::uint64_t record_bytes = 0;

    // The owners of the bytes first to last, within the range.
    std::pair<std::uint64_t, std::uint64_t> OwnersOf(std::uint64_t first,
                                                     std::uint64_t last) const {
        if (record_bytes == 0) return {first_owner, last_owner};
        return {first_owner + (first - range.first) / record_bytes,
                first_owner + (last - range.first) / record_bytes};
    }
};

}  // namespace binquelm
