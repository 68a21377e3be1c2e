#include "image/address_image.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

namespace binquelm {

namespace {

constexpr std::uint64_t kMaxAddress = std::numeric_limits<std::uint64_t>::max();

// The words of a page's bit map that bits [at, at + count) fall in, each with its mask.
template <typename EachWord>
void ForEachWord(std::size_t at, std::size_t count, EachWord&& each_word) {
    constexpr std::size_t kBits = AddressImage::kWordBits;
    while (count > 0) {
        const std::size_t bit = at % kBits;
        const std::size_t bits = std::min(count, kBits - bit);
        const std::uint64_t mask = (bits == kBits ? ~0ull : (1ull << bits) - 1) << bit;
        each_word(at / kBits, mask);
        at += bits;
        count -= bits;
    }
}

}  // namespace

bool AddressImage::Page::AnyStoredAcross(std::size_t at, std::size_t count) const {
    bool any = false;
    ForEachWord(at, count, [&](std::size_t word, std::uint64_t mask) {
        any = any || (stored[word] & mask) != 0;
    });
    return any;
}

void AddressImage::Page::MarkStoredAcross(std::size_t at, std::size_t count) {
    ForEachWord(at, count, [&](std::size_t word, std::uint64_t mask) { stored[word] |= mask; });
}

void AddressImage::Page::ClearStored(std::size_t at, std::size_t count) {
    ForEachWord(at, count, [&](std::size_t word, std::uint64_t mask) { stored[word] &= ~mask; });
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), count, std::uint8_t{0xFF});
}

AddressImage::Page& AddressImage::MakePageSlowly(std::uint64_t index) {
    auto& page = pages_[index];
    if (!page) page = std::make_unique<Page>();
    last_index_ = index;
    last_ = page.get();
    return *page;
}

const AddressImage::Page* AddressImage::FindPage(std::uint64_t index) const {
    const auto found = pages_.find(index);
    return found == pages_.end() ? nullptr : found->second.get();
}

void AddressImage::Write(std::uint64_t address, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        Page& page = MakePage(PageIndex(address));
        const std::size_t at = PageOffset(address);
        const std::size_t count = std::min<std::size_t>(bytes.size() - done, kPageBytes - at);
        std::memcpy(page.bytes.data() + at, bytes.data() + done, count);
        page.MarkStored(at, count);
        done += count;
        if (address > kMaxAddress - count) return;  // the rest would lie past 2^64
        address += count;
    }
}

void AddressImage::Erase(const ByteRange& range) {
    const std::uint64_t first_page = PageIndex(range.first), last_page = PageIndex(range.last);
    for (auto it = pages_.lower_bound(first_page); it != pages_.end() && it->first <= last_page;) {
        const std::size_t from = it->first == first_page ? PageOffset(range.first) : 0;
        const std::size_t to = it->first == last_page ? PageOffset(range.last) : kPageBytes - 1;
        Page& page = *it->second;
        page.ClearStored(from, to - from + 1);
        const bool empty =
            std::all_of(page.stored.begin(), page.stored.end(), [](auto w) { return w == 0; });
        if (empty) {
            if (last_ == it->second.get()) last_ = nullptr;
            it = pages_.erase(it);
        } else {
            ++it;
        }
    }
}

bool AddressImage::IsStored(std::uint64_t address) const {
    const Page* page = FindPage(PageIndex(address));
    return page != nullptr && page->IsStored(PageOffset(address));
}

std::uint8_t AddressImage::At(std::uint64_t address) const {
    const Page* page = FindPage(PageIndex(address));
    return page == nullptr ? 0xFF : page->bytes[PageOffset(address)];
}

bool AddressImage::empty() const {
    return pages_.empty();
}

std::uint64_t AddressImage::Count() const {
    std::uint64_t count = 0;
    for (const auto& [index, page] : pages_)
        for (const std::uint64_t word : page->stored)
            count += static_cast<std::uint64_t>(std::popcount(word));
    return count;
}

std::vector<ByteRange> AddressImage::Ranges() const {
    std::vector<ByteRange> ranges;
    for (const auto& [index, page] : pages_) {
        const std::uint64_t page_first = index * kPageBytes;
        for (std::size_t word = 0; word < page->stored.size(); ++word) {
            std::uint64_t bits = page->stored[word];
            while (bits != 0) {
                const int from = std::countr_zero(bits);
                const int run = std::countr_one(bits >> from);
                const std::uint64_t first = page_first + word * kWordBits + from;
                const std::uint64_t last = first + static_cast<std::uint64_t>(run) - 1;
                if (!ranges.empty() && ranges.back().last + 1 == first) {
                    ranges.back().last = last;
                } else {
                    ranges.push_back({first, last});
                }
                bits = run + from == 64 ? 0 : bits & (~0ull << (from + run));
            }
        }
    }
    return ranges;
}

std::optional<ByteRange> AddressImage::Span() const {
    if (pages_.empty()) return std::nullopt;
    const auto& [low_index, low] = *pages_.begin();
    const auto& [high_index, high] = *pages_.rbegin();
    ByteRange span;
    for (std::size_t word = 0; word < low->stored.size(); ++word) {
        if (low->stored[word] == 0) continue;
        span.first = low_index * kPageBytes + word * kWordBits +
                     static_cast<std::uint64_t>(std::countr_zero(low->stored[word]));
        break;
    }
    for (std::size_t word = high->stored.size(); word-- > 0;) {
        if (high->stored[word] == 0) continue;
        span.last = high_index * kPageBytes + word * kWordBits + kWordBits - 1 -
                    static_cast<std::uint64_t>(std::countl_zero(high->stored[word]));
        break;
    }
    return span;
}

std::size_t AddressImage::CopyWindow(std::uint64_t base, std::span<std::uint8_t> window) const {
    std::fill(window.begin(), window.end(), std::uint8_t{0xFF});
    if (window.empty()) return 0;
    const std::uint64_t room = kMaxAddress - base;
    const std::uint64_t last = base + std::min<std::uint64_t>(window.size() - 1, room);
    std::size_t extent = 0;
    for (auto it = pages_.lower_bound(PageIndex(base)); it != pages_.end(); ++it) {
        const std::uint64_t page_first = it->first * kPageBytes;
        if (page_first > last) break;
        const Page& page = *it->second;
        const std::uint64_t from = std::max(page_first, base);
        const std::uint64_t to = std::min(page_first + (kPageBytes - 1), last);
        const auto at = static_cast<std::size_t>(from - page_first);
        const auto count = static_cast<std::size_t>(to - from + 1);
        std::memcpy(window.data() + (from - base), page.bytes.data() + at, count);
        for (std::size_t i = at + count; i-- > at;) {
            if (page.IsStored(i)) {
                extent = std::max(extent, static_cast<std::size_t>(page_first + i - base + 1));
                break;
            }
        }
    }
    return extent;
}

bool AddressImage::AnyOutside(std::uint64_t base, std::uint64_t size) const {
    const std::optional<ByteRange> span = Span();
    if (!span) return false;
    if (size == 0) return true;
    const std::uint64_t last = size - 1 > kMaxAddress - base ? kMaxAddress : base + (size - 1);
    return span->first < base || span->last > last;
}

}  // namespace binquelm
