#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "image/memory_image.h"

namespace binquelm {

// Addresses first to last, both included.
struct AddressRange {
    std::int64_t first;
    std::int64_t last;
    bool operator==(const AddressRange&) const = default;
};

// Which bytes of the 2 MiB image some line stored: a bit a byte, in pages of 4 KiB of the image,
// each made when a byte in it is first marked, so that a text of a few lines neither makes nor
// looks through the map of the whole image (256 KiB).
class StoredBytes {
  public:
    // The bytes a new store lands on that an earlier one had stored.
    struct Overlap {
        std::uint64_t count = 0;
        std::int64_t first = 0;
        std::int64_t last = 0;
    };

    StoredBytes() = default;
    // The pages move with the map; the husk is left empty, never pointing at them.
    StoredBytes(StoredBytes&& other) noexcept { *this = std::move(other); }
    StoredBytes& operator=(StoredBytes&& other) noexcept {
        if (this == &other) return *this;
        pages_ = std::exchange(other.pages_, MakeAbsent());
        made_ = std::move(other.made_);
        other.made_.clear();
        return *this;
    }

    // Marks count bytes from first (all within the image) as stored.
    Overlap Mark(std::int64_t first, std::int64_t count) {
        // Inline for the common line: its bytes fall in one word of a page made already and land
        // on bytes not stored before (callgrind of check: bench/NOTES.md).
        constexpr std::uint64_t kBits = kWordBits;
        const auto at = static_cast<std::uint64_t>(first);
        const auto bits = static_cast<std::uint64_t>(count);
        const std::uint64_t bit = at % kBits;
        // 1 <= bits <= kBits - bit in one comparison: no bits wrap round to the largest value.
        if (bits - 1 < kBits - bit) {
            std::uint64_t& word = (*pages_[at / kPageBytes])[at / kBits % kPageWords];
            const std::uint64_t mask = (~0ull >> (kBits - bits)) << bit;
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
    static constexpr std::int64_t kPageBytes = 4096;
    static constexpr std::size_t kPageWords = kPageBytes / kWordBits;
    using Page = std::array<std::uint64_t, kPageWords>;

    Overlap MarkSpan(std::int64_t first, std::int64_t count);
    // The word of the map that holds the bit of byte `at`, its page made if need be.
    std::uint64_t& WordOf(std::int64_t at);

    // A page not made yet is this one, which reads as all stored: the inline path, which marks
    // only bytes not stored before, never writes it and leaves its bytes to MarkSpan, which makes
    // the page. Not a test of its own a line (callgrind of quelm-to-bin: bench/NOTES.md).
    static Page absent_;
    std::array<Page*, kMemoryImageSize / kPageBytes> pages_ = MakeAbsent();
    std::vector<std::unique_ptr<Page>> made_;

    static std::array<Page*, kMemoryImageSize / kPageBytes> MakeAbsent();
};

}  // namespace binquelm
