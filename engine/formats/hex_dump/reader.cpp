#include "formats/hex_dump/reader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "base/hex_codec.h"
#include "formats/hex_dump/whole_line.h"
#include "image/image_bounds.h"

namespace binquelm {

using namespace hex_dump;

namespace {

constexpr std::int8_t kSiftedOut = INT8_MIN;

// What sifting keeps of each character: its digit value (either case), -1 for a colon (the value
// HexToInt gives it), or kSiftedOut for everything else.
constexpr std::array<std::int8_t, 256> kSiftedValue = [] {
    std::array<std::int8_t, 256> values{};
    for (int c = 0; c < 256; ++c)
        values[c] =
            IsHexDigit(static_cast<char>(c)) ? HexDigitValue(static_cast<char>(c)) : kSiftedOut;
    values[static_cast<unsigned char>(kColon)] = -1;
    return values;
}();

std::int8_t SiftedValue(char c) {
    return kSiftedValue[static_cast<unsigned char>(c)];
}

bool IsKept(char c) {
    return SiftedValue(c) != kSiftedOut;
}

}  // namespace

HexDumpReader::HexDumpReader(std::span<std::uint8_t, kMemoryImageSize> image) : image_(image) {
    std::fill(image_.begin(), image_.end(), kErased);
}

bool HexDumpReader::Take(std::string_view piece) {
    if (observer_ == nullptr) return Sift(piece);
    if (shown_size_ == 0 && TakeWriterLine(piece)) [[likely]]
        return true;
    writer_line_ = false;  // a second piece: the line was not whole after all
    if (sift_wants_) sift_wants_ = Sift(piece);
    return KeepShown(piece);
}

bool HexDumpReader::TakeWriterLine(std::string_view piece) {
    std::uint32_t address = 0;
    if (piece.size() >= LineObserver::kShownChars ||
        !DecodeWriterLine(piece, address, bytes_.data()))
        return false;
    // The state sifting the piece would leave, the pairs taken from the writer's places.
    std::memcpy(shown_.data(), piece.data(), piece.size());
    shown_size_ = piece.size();
    address_bits_ = address;
    has_address_ = true;
    part_ = Part::kDecoded;
    sift_wants_ = false;
    writer_line_ = true;
    return true;
}

bool HexDumpReader::KeepShown(std::string_view piece) {
    constexpr std::size_t kShown = LineObserver::kShownChars;
    if (shown_size_ < kShown) [[likely]] {
        const std::size_t size = std::min(piece.size(), kShown - shown_size_);
        std::memcpy(shown_.data() + shown_size_, piece.data(), size);
        shown_size_ += size;
        if (shown_size_ < kShown) [[likely]]
            return true;
        return TakePastShown(piece.substr(size), true);
    }
    return TakePastShown(piece, false);
}

bool HexDumpReader::TakePastShown(std::string_view piece, bool starts) {
    if (starts) {
        rest_ = &observer_->LineRest({shown_.data(), shown_size_});
        rest_wants_ = true;
    }
    if (rest_wants_ && !piece.empty()) rest_wants_ = rest_->Take(piece);
    return sift_wants_ || rest_wants_;
}

bool HexDumpReader::Sift(std::string_view piece) {
    const char* from = piece.data();
    const char* const to = from + piece.size();
    if (part_ == Part::kAddress) {
        // Every digit before the first colon is the address, letters of words included.
        const auto* colon = static_cast<const char*>(std::memchr(from, kColon, piece.size()));
        std::uint32_t address_bits = address_bits_;
        bool has_address = has_address_;
        for (const char* c = from; c < (colon ? colon : to); ++c) {
            const std::int8_t value = SiftedValue(*c);
            if (value == kSiftedOut) continue;
            address_bits = address_bits * 16 + static_cast<std::uint32_t>(value);
            has_address = true;
        }
        address_bits_ = address_bits;
        has_address_ = has_address;
        if (colon == nullptr) return true;
        if (!has_address) {
            part_ = Part::kRest;  // a line without an address stores nothing
            return false;
        }
        part_ = Part::kBytes;
        from = colon + 1;
        if (TakeWriterLayout(from, to)) return false;
    }
    return part_ == Part::kBytes && SiftBytes(from, to);
}

// OOOOOO:  HH HH HH HH HH HH HH HH-HH HH HH HH HH HH HH HH   CCCCCCCCCCCCCCCC
// The dump writer's layout after the colon: two separators, then sixteen digit pairs, each
// followed by a separator.
bool HexDumpReader::TakeWriterLayout(const char* from, const char* to) {
    if (static_cast<std::size_t>(to - from) < kPairsEndAfterColon) return false;

    // The sifted characters are the pairs' when every separator is sifted out and every pair
    // holds two digits. Looked at in their places instead of sifted one by one, with an early
    // return at the first misfit rather than the checks gathered in one value, which GCC
    // vectorises through the stack (BM_HexDumpReader_ReadLine; bench/NOTES.md).
    if (IsKept(from[0]) || IsKept(from[1])) return false;
    const char* pair = from + kPairsAfterColon;
    for (std::size_t k = 0; k < kLineBytes; ++k, pair += kPairStride) {
        const int high = HexDigitValue(pair[0]);
        const int low = HexDigitValue(pair[1]);
        if ((high | low) < 0 || (k + 1 < kLineBytes && IsKept(pair[2]))) return false;
        bytes_[k] = static_cast<std::uint8_t>(high * 16 + low);
    }
    part_ = Part::kDecoded;
    return true;
}

// Adds the sifted characters of [from, to) to the bytes' characters; returns whether more are
// wanted.
bool HexDumpReader::SiftBytes(const char* from, const char* to) {
    // In runs that cannot overfill the array, each character is stored and counted only if kept:
    // no branch on what it is. The count is a local, which the stores of digit values cannot
    // alias (BM_HexDumpReader_ReadLine/other_layout:1; bench/NOTES.md).
    std::size_t count = sifted_count_;
    std::int8_t* const sifted = sifted_.data();
    while (count < kSiftedChars && from < to) {
        const std::size_t run = std::min(static_cast<std::size_t>(to - from), kSiftedChars - count);
        for (const char* end = from + run; from < end; ++from) {
            const std::int8_t value = SiftedValue(*from);
            sifted[count] = value;
            count += value != kSiftedOut;
        }
    }
    sifted_count_ = count;
    if (count < kSiftedChars) return true;
    part_ = Part::kRest;
    return false;
}

// Two sifted characters make a byte; a lone last one is its own value (as if a 0 stood before
// it); none leaves 0.
void HexDumpReader::DecodeSifted(std::size_t count) {
    if (count % 2 != 0) {
        sifted_[count] = sifted_[count - 1];
        sifted_[count - 1] = 0;
    }
    std::fill(sifted_.begin() + static_cast<std::ptrdiff_t>(count + count % 2), sifted_.end(), 0);
    for (std::size_t k = 0; k < bytes_.size(); ++k)
        bytes_[k] = static_cast<std::uint8_t>(sifted_[2 * k] * 16 + sifted_[2 * k + 1]);
}

void HexDumpReader::StartLine() {
    part_ = Part::kAddress;
    address_bits_ = 0;
    has_address_ = false;
    sifted_count_ = 0;
    sift_wants_ = true;
    shown_size_ = 0;
    writer_line_ = false;
}

void HexDumpReader::FinishLine() {
    ++lines_;
    const bool has_bytes = part_ != Part::kAddress && has_address_;
    const bool decoded = part_ == Part::kDecoded;
    const auto address = static_cast<std::int32_t>(address_bits_);
    const std::size_t count = sifted_count_;
    const bool has_colon = part_ != Part::kAddress;
    const std::string_view shown(shown_.data(), shown_size_);
    const bool writer_line = writer_line_;
    StartLine();
    if (!has_bytes) {
        if (observer_ != nullptr) Tell(ParsedLine::As::kSkipped, shown, has_colon);
        return;
    }

    const std::int64_t end = std::int64_t{address} + kLineBytes;
    if (end > kImageEnd) RefuseDataOutsideImage(lines_, address, end - 1);

    if (!decoded) DecodeSifted(count);
    if (address >= 0) {
        std::memcpy(image_.data() + address, bytes_.data(), kLineBytes);
    } else if (address > -kLineBytes) {  // the bytes that would fall below offset 0 are dropped
        std::copy(bytes_.begin() - address, bytes_.end(), image_.data());
    }
    extent_ = std::max(extent_, end);
    if (observer_ != nullptr)
        Tell(ParsedLine::As::kData, shown, true, decoded, address, writer_line);
}

void HexDumpReader::Tell(ParsedLine::As as, std::string_view shown, bool has_colon, bool pairs_read,
                         std::int32_t address, bool writer_line) {
    const bool data = as == ParsedLine::As::kData;
    const ParsedLine parsed{
        lines_,
        as,
        shown,
        0,
        data ? kLineBytes : 0,
        has_colon,
        pairs_read,
        address,
        data ? std::span<const std::uint8_t>(bytes_) : std::span<const std::uint8_t>(),
        false,
        writer_line};
    observer_->OnLine(parsed);
}

}  // namespace binquelm
