#include "image/stored_bytes.h"

#include <algorithm>
#include <bit>

namespace binquelm {

constinit StoredBytes::Page StoredBytes::absent_ = [] {
    Page page{};
    page.fill(~0ull);
    return page;
}();

std::array<StoredBytes::Page*, kMemoryImageSize / StoredBytes::kPageBytes>
StoredBytes::MakeAbsent() {
    std::array<Page*, kMemoryImageSize / kPageBytes> pages;
    pages.fill(&absent_);
    return pages;
}

std::uint64_t& StoredBytes::WordOf(std::int64_t at) {
    Page*& page = pages_[static_cast<std::size_t>(at / kPageBytes)];
    if (page == &absent_) page = made_.emplace_back(std::make_unique<Page>()).get();
    return (*page)[static_cast<std::size_t>(at / kWordBits) % kPageWords];
}

StoredBytes::Overlap StoredBytes::MarkSpan(std::int64_t first, std::int64_t count) {
    Overlap overlap;
    const std::int64_t end = first + count;
    for (std::int64_t at = first; at < end;) {
        const auto bit = static_cast<int>(at % kWordBits);
        const std::int64_t bits = std::min(end - at, kWordBits - bit);
        const std::uint64_t mask = (bits == kWordBits ? ~0ull : (1ull << bits) - 1) << bit;
        std::uint64_t& word = WordOf(at);
        if (const std::uint64_t old = word & mask; old != 0) {
            const std::int64_t base = at - bit;
            if (overlap.count == 0) overlap.first = base + std::countr_zero(old);
            overlap.last = base + kWordBits - 1 - std::countl_zero(old);
            overlap.count += static_cast<std::uint64_t>(std::popcount(old));
        }
        word |= mask;
        at += bits;
    }
    return overlap;
}

std::uint64_t StoredBytes::Count() const {
    std::uint64_t count = 0;
    for (const std::unique_ptr<Page>& page : made_) {
        for (const std::uint64_t word : *page)
            count += static_cast<std::uint64_t>(std::popcount(word));
    }
    return count;
}

std::vector<AddressRange> StoredBytes::Ranges() const {
    std::vector<AddressRange> ranges;
    for (std::size_t index = 0; index < pages_.size(); ++index) {
        if (pages_[index] == &absent_) continue;
        const Page& page = *pages_[index];
        for (std::size_t word = 0; word < kPageWords; ++word) {
            const std::int64_t word_first = static_cast<std::int64_t>(index) * kPageBytes +
                                            static_cast<std::int64_t>(word) * kWordBits;
            // A full word that goes on a range grows it at once (to-quelm of a whole image's dump
            // asks for its ranges: callgrind, bench/NOTES.md); otherwise each run of set bits.
            if (page[word] == ~0ull && !ranges.empty() && ranges.back().last + 1 == word_first) {
                ranges.back().last += kWordBits;
                continue;
            }
            for (std::uint64_t bits = page[word]; bits != 0;) {
                const int from = std::countr_zero(bits);
                const int run = std::countr_one(bits >> from);
                const std::int64_t first = word_first + from;
                const std::int64_t last = first + run - 1;
                if (!ranges.empty() && ranges.back().last + 1 == first) {
                    ranges.back().last = last;
                } else {
                    ranges.push_back({first, last});
                }
                bits = from + run == kWordBits ? 0 : bits & (~0ull << (from + run));
            }
        }
    }
    return ranges;
}

}  // namespace binquelm
