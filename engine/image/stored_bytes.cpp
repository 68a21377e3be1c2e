#include "image/stored_bytes.h"

#include <algorithm>
#include <bit>

namespace binquelm {

StoredBytes::Overlap StoredBytes::MarkSpan(std::int64_t first, std::int64_t count) {
    Overlap overlap;
    const std::int64_t end = first + count;
    for (std::int64_t at = first; at < end;) {
        const auto word = static_cast<std::size_t>(at / kWordBits);
        const auto bit = static_cast<int>(at % kWordBits);
        const std::int64_t bits = std::min(end - at, kWordBits - bit);
        const std::uint64_t mask = (bits == kWordBits ? ~0ull : (1ull << bits) - 1) << bit;
        if (const std::uint64_t old = words_[word] & mask; old != 0) {
            const std::int64_t base = static_cast<std::int64_t>(word) * kWordBits;
            if (overlap.count == 0) overlap.first = base + std::countr_zero(old);
            overlap.last = base + kWordBits - 1 - std::countl_zero(old);
            overlap.count += static_cast<std::uint64_t>(std::popcount(old));
        }
        words_[word] |= mask;
        at += bits;
    }
    return overlap;
}

std::uint64_t StoredBytes::Count() const {
    std::uint64_t count = 0;
    for (std::uint64_t word : words_)
        count += static_cast<std::uint64_t>(std::popcount(word));
    return count;
}

std::vector<AddressRange> StoredBytes::Ranges() const {
    std::vector<AddressRange> ranges;
    const std::int64_t total = static_cast<std::int64_t>(words_.size()) * kWordBits;
    std::int64_t at = 0;
    auto bit_at = [&](std::int64_t a) {
        return (words_[static_cast<std::size_t>(a / kWordBits)] >> (a % kWordBits)) & 1;
    };
    while (at < total) {
        // Whole words of the same kind are stepped over at once.
        const std::uint64_t word = words_[static_cast<std::size_t>(at / kWordBits)];
        if (at % kWordBits == 0 && word == 0) {
            at += kWordBits;
            continue;
        }
        if (!bit_at(at)) {
            ++at;
            continue;
        }
        const std::int64_t first = at;
        while (at < total) {
            const std::uint64_t w = words_[static_cast<std::size_t>(at / kWordBits)];
            if (at % kWordBits == 0 && w == ~0ull) {
                at += kWordBits;
            } else if (bit_at(at)) {
                ++at;
            } else {
                break;
            }
        }
        ranges.push_back({first, at - 1});
    }
    return ranges;
}

}  // namespace binquelm
