#pragma once

#include <cstdint>
#include <vector>

#include "image/memory_image.h"

namespace binquelm {

// Addresses first to last, both included.
struct AddressRange {
    std::int64_t first;
    std::int64_t last;
    bool operator==(const AddressRange&) const = default;
};

// Which bytes of the 2 MiB image some line stored: a bit a byte (256 KiB).
class StoredBytes {
  public:
    // The bytes a new store lands on that an earlier one had stored.
    struct Overlap {
        std::uint64_t count = 0;
        std::int64_t first = 0;
        std::int64_t last = 0;
    };

    StoredBytes() : words_(kMemoryImageSize / kWordBits) {}

    // Marks count bytes from first (all within the image) as stored.
    Overlap Mark(std::int64_t first, std::int64_t count) {
        // Inline for the common line: its bytes fall in one word and land on bytes not stored
        // before (callgrind of check: bench/NOTES.md).
        constexpr std::uint64_t kBits = kWordBits;
        const auto at = static_cast<std::uint64_t>(first);
        const auto bits = static_cast<std::uint64_t>(count);
        const std::uint64_t bit = at % kBits;
        if (bits < kBits && bit + bits <= kBits) {
            std::uint64_t& word = words_[at / kBits];
            const std::uint64_t mask = ((1ull << bits) - 1) << bit;
            if ((word & mask) == 0) {
                word |= mask;
                return {};
            }
        }
        return MarkSpan(first, count);
    }

    std::uint64_t Count() const;
    // The stored bytes as merged ranges, lowest first.
    std::vector<AddressRange> Ranges() const;

  private:
    static constexpr std::int64_t kWordBits = 64;
    Overlap MarkSpan(std::int64_t first, std::int64_t count);
    std::vector<std::uint64_t> words_;
};

}  // namespace binquelm
