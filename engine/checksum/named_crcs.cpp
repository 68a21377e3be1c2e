#include "checksum/named_crcs.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#include "checksum/boost_crc.h"

namespace binquelm::checksum {
namespace {

class ZlibCrc32 final : public CopyableCalculator<ZlibCrc32> {
  public:
    void Start() override { crc_ = crc32(0L, Z_NULL, 0); }
    void Update(std::span<const std::uint8_t> bytes) override {
        constexpr std::size_t kChunk = std::numeric_limits<uInt>::max();
        for (std::size_t at = 0; at < bytes.size(); at += kChunk) {
            const std::size_t size = std::min(kChunk, bytes.size() - at);
            crc_ = crc32(crc_, bytes.data() + at, static_cast<uInt>(size));
        }
    }
    std::uint64_t Value() const override { return crc_; }

  private:
    uLong crc_ = 0;
};

class Stm32Crc final : public CopyableCalculator<Stm32Crc> {
  public:
    void Start() override {
        crc_.reset();
        pending_size_ = 0;
    }

    void Update(std::span<const std::uint8_t> bytes) override {
        // A word split between two pieces waits for the rest of it.
        if (pending_size_ > 0) {
            const std::size_t take = std::min(bytes.size(), kStm32WordBytes - pending_size_);
            std::memcpy(pending_.data() + pending_size_, bytes.data(), take);
            pending_size_ += take;
            bytes = bytes.subspan(take);
            if (pending_size_ < kStm32WordBytes) return;
            FeedWord(pending_.data());
            pending_size_ = 0;
        }
        const std::size_t whole = bytes.size() - bytes.size() % kStm32WordBytes;
        for (std::size_t at = 0; at < whole; at += kStm32WordBytes)
            FeedWord(bytes.data() + at);
        pending_size_ = bytes.size() - whole;
        std::memcpy(pending_.data(), bytes.data() + whole, pending_size_);
    }

    // Of the whole words only; Algorithm refuses a value with a word begun.
    std::uint64_t Value() const override { return crc_.checksum(); }

  private:
    void FeedWord(const std::uint8_t* word) {
        const std::uint8_t most_significant_first[kStm32WordBytes] = {word[3], word[2], word[1],
                                                                      word[0]};
        crc_.process_bytes(most_significant_first, kStm32WordBytes);
    }

    BoostCrc<crc::kMpeg2_32>::Crc crc_;
    std::array<std::uint8_t, kStm32WordBytes> pending_{};
    std::size_t pending_size_ = 0;
};

}  // namespace

std::unique_ptr<Calculator> MakeZlibCrc32() {
    return std::make_unique<ZlibCrc32>();
}

std::unique_ptr<Calculator> MakeStm32Crc() {
    return std::make_unique<Stm32Crc>();
}

}  // namespace binquelm::checksum
