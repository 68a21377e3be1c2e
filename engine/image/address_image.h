#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace binquelm {

// Addresses first to last, both included.
struct ByteRange {
    std::uint64_t first = 0;
    std::uint64_t last = 0;
    bool operator==(const ByteRange&) const = default;
};

// Bytes at 64-bit addresses, as a toolchain's file stores them: kept in pages of 4 KiB, each made
// when a byte is first stored in it, with a bit a byte saying which bytes are stored. A file whose
// data lie far apart (flash at 0x08000000, a few bytes of option memory at 0x1FFF0000) costs
// memory for its data only, and the image at any base is cut from it afterwards.
class AddressImage {
  public:
    static constexpr std::uint64_t kPageBytes = 4096;
    static constexpr std::uint64_t kWordBits = 64;

    struct Page {
        Page() { bytes.fill(0xFF); }
        std::array<std::uint8_t, kPageBytes> bytes;  // 0xFF where nothing is stored
        std::array<std::uint64_t, kPageBytes / kWordBits> stored{};

        bool IsStored(std::size_t at) const {
            return (stored[at / kWordBits] >> (at % kWordBits)) & 1;
        }
        // Whether any of count bytes from `at` (within the page) is stored. Inline for a record
        // within one word of the map, as nearly every record of 16 bytes or so is.
        bool AnyStored(std::size_t at, std::size_t count) const {
            const std::size_t bit = at % kWordBits;
            if (bit + count <= kWordBits)
                return (stored[at / kWordBits] & WordMask(bit, count)) != 0;
            return AnyStoredAcross(at, count);
        }
        void MarkStored(std::size_t at, std::size_t count) {
            const std::size_t bit = at % kWordBits;
            if (bit + count <= kWordBits) {
                stored[at / kWordBits] |= WordMask(bit, count);
                return;
            }
            MarkStoredAcross(at, count);
        }
        bool AnyStoredAcross(std::size_t at, std::size_t count) const;
        void MarkStoredAcross(std::size_t at, std::size_t count);
        void ClearStored(std::size_t at, std::size_t count);
    };

    // count bits from bit on, within one word.
    static std::uint64_t WordMask(std::size_t bit, std::size_t count) {
        return (count == kWordBits ? ~0ull : (1ull << count) - 1) << bit;
    }

    static std::uint64_t PageIndex(std::uint64_t address) { return address / kPageBytes; }
    static std::size_t PageOffset(std::uint64_t address) {
        return static_cast<std::size_t>(address % kPageBytes);
    }

    AddressImage() = default;
    // The pages move with the map; the one remembered stays with them, never with the husk.
    AddressImage(AddressImage&& other) noexcept { *this = std::move(other); }
    AddressImage& operator=(AddressImage&& other) noexcept {
        pages_ = std::move(other.pages_);
        last_index_ = other.last_index_;
        last_ = std::exchange(other.last_, nullptr);
        other.pages_.clear();
        return *this;
    }

    // The page of that index, made empty when it is new. Files store page after page, so the last
    // page asked for is remembered.
    Page& MakePage(std::uint64_t index) {
        if (last_ != nullptr && last_index_ == index) return *last_;
        return MakePageSlowly(index);
    }
    const Page* FindPage(std::uint64_t index) const;
    // The page asked for last, if it is that index's; otherwise none, without a search.
    Page* LastPage(std::uint64_t index) {
        return last_ != nullptr && last_index_ == index ? last_ : nullptr;
    }
    std::size_t PageCount() const { return pages_.size(); }

    // Stores bytes from address on, over what was stored there (a caller that must keep the
    // first value looks first). Bytes past address 2^64 - 1 are not stored.
    void Write(std::uint64_t address, std::span<const std::uint8_t> bytes);
    // Forgets what is stored in the range; its bytes read as 0xFF again.
    void Erase(const ByteRange& range);

    bool IsStored(std::uint64_t address) const;
    // The byte at address; 0xFF where nothing is stored.
    std::uint8_t At(std::uint64_t address) const;

    bool empty() const;
    // How many bytes are stored.
    std::uint64_t Count() const;
    // The stored bytes as ranges, lowest first, each as long as it runs.
    std::vector<ByteRange> Ranges() const;
    // The lowest and the highest stored address; none when nothing is stored.
    std::optional<ByteRange> Span() const;

    // The window of window.size() bytes from base: 0xFF where nothing is stored. Returns one past
    // the highest offset in the window that holds a stored byte, 0 if none.
    std::size_t CopyWindow(std::uint64_t base, std::span<std::uint8_t> window) const;
    // Whether a byte is stored outside [base, base + size), where base + size may pass 2^64.
    bool AnyOutside(std::uint64_t base, std::uint64_t size) const;

  private:
    Page& MakePageSlowly(std::uint64_t index);

    std::map<std::uint64_t, std::unique_ptr<Page>> pages_;
    std::uint64_t last_index_ = 0;
    Page* last_ = nullptr;
};

}  // namespace binquelm
