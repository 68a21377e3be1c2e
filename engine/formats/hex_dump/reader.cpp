#include "formats/hex_dump/reader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "base/hex_codec.h"
#include "formats/hex_dump/whole_line.h"
#include "image/image_bounds.h"

namespace binquelm {

namespace hex_dump {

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

// A line held whole that is not the dump writer's own. Out of line, so that the common line's
// read keeps its registers.
[[gnu::noinline]] DecodedLine DecodeSifting(std::string_view line) {
    SiftedLine sifted;
    if (!line.empty()) sifted.Take(line);
    return sifted.Decode();
}

}  // namespace

ParsedLine DecodedLine::Told(std::uint64_t number, std::string_view shown) const {
    const bool data = as == ParsedLine::As::kData;
    return {number,
            as,
            shown,
            0,
            data ? kLineBytes : 0,
            has_colon,
            address,
            data ? std::span<const std::uint8_t>(bytes) : std::span<const std::uint8_t>(),
            common_line};
}

bool SiftedLine::Take(std::string_view piece) {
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
        if (SiftWriterColumn(from, to)) return false;
    }
    return part_ == Part::kBytes && SiftBytes(from, to);
}

// OOOOOO:  HH HH HH HH HH HH HH HH-HH HH HH HH HH HH HH HH   CCCCCCCCCCCCCCCC
// The dump writer's byte column after the colon: two separators, then sixteen digit pairs, each
// followed by a separator. Where [from, to) starts with it, the sifted characters are the pairs'
// digits; a line of this column after an address the writer never writes (a blank before it, a
// prefix) is sifted so.
bool SiftedLine::SiftWriterColumn(const char* from, const char* to) {
    if (static_cast<std::size_t>(to - from) < kPairsEndAfterColon) return false;

    // Looked at in their places instead of sifted one by one, with an early return at the first
    // misfit rather than the checks gathered in one value, which GCC vectorises through the stack
    // (BM_HexDumpReader_ReadLine; bench/NOTES.md). A misfit leaves count_ at 0, so that sifting
    // writes over what was stored.
    if (IsKept(from[0]) || IsKept(from[1])) return false;
    const char* pair = from + kPairsAfterColon;
    for (std::size_t k = 0; k < kLineBytes; ++k, pair += kPairStride) {
        const int high = HexDigitValue(pair[0]);
        const int low = HexDigitValue(pair[1]);
        if ((high | low) < 0 || (k + 1 < kLineBytes && IsKept(pair[2]))) return false;
        sifted_[2 * k] = static_cast<std::int8_t>(high);
        sifted_[2 * k + 1] = static_cast<std::int8_t>(low);
    }
    count_ = kSiftedChars;
    part_ = Part::kRest;
    return true;
}

// Adds the sifted characters of [from, to) to the bytes' characters; returns whether more are
// wanted.
bool SiftedLine::SiftBytes(const char* from, const char* to) {
    // In runs that cannot overfill the array, each character is stored and counted only if kept:
    // no branch on what it is. The count is a local, which the stores of digit values cannot
    // alias (BM_HexDumpReader_ReadLine/other_layout:1; bench/NOTES.md).
    std::size_t count = count_;
    std::int8_t* const sifted = sifted_.data();
    while (count < kSiftedChars && from < to) {
        const std::size_t run = std::min(static_cast<std::size_t>(to - from), kSiftedChars - count);
        for (const char* end = from + run; from < end; ++from) {
            const std::int8_t value = SiftedValue(*from);
            sifted[count] = value;
            count += value != kSiftedOut;
        }
    }
    count_ = count;
    if (count < kSiftedChars) return true;
    part_ = Part::kRest;
    return false;
}

DecodedLine SiftedLine::Decode() const {
    DecodedLine line;
    line.has_colon = part_ != Part::kAddress;
    if (!line.has_colon || !has_address_) return line;
    line.as = ParsedLine::As::kData;
    line.address = static_cast<std::int32_t>(address_bits_);
    // The sifted characters, a lone last one moved behind a 0, then 0s.
    std::array<std::int8_t, kSiftedChars> digits{};
    std::copy_n(sifted_.begin(), count_, digits.begin());
    if (count_ % 2 != 0) {
        digits[count_] = digits[count_ - 1];
        digits[count_ - 1] = 0;
    }
    for (std::size_t k = 0; k < line.bytes.size(); ++k)
        line.bytes[k] = static_cast<std::uint8_t>(digits[2 * k] * 16 + digits[2 * k + 1]);
    return line;
}

DecodedLine DecodeLine(std::string_view line) {
    // One value returned, built in the caller's place.
    DecodedLine decoded;
    std::uint32_t address = 0;
    if (DecodeWriterLine(line, address, decoded.bytes.data())) [[likely]] {
        decoded.as = ParsedLine::As::kData;
        decoded.has_colon = true;
        decoded.address = static_cast<std::int32_t>(address);
        decoded.common_line = true;
    } else {
        decoded = DecodeSifting(line);
    }
    return decoded;
}

bool LinePieces::Take(std::string_view piece, LineObserver* observer) {
    if (!sifting_) {
        // A first piece shorter than what is shown is held: it may be the whole line.
        if (shown_size_ == 0 && piece.size() < LineObserver::kShownChars) [[likely]] {
            std::memcpy(shown_.data(), piece.data(), piece.size());
            shown_size_ = piece.size();
            return true;
        }
        // The line goes on, or is longer than what is shown: sifted from its start.
        sifting_ = true;
        if (shown_size_ != 0) sift_wants_ = sifted_.Take(shown());
    }
    if (sift_wants_) sift_wants_ = sifted_.Take(piece);
    return KeepShown(piece, observer);
}

bool LinePieces::KeepShown(std::string_view piece, LineObserver* observer) {
    constexpr std::size_t kShown = LineObserver::kShownChars;
    if (shown_size_ < kShown) [[likely]] {
        const std::size_t size = std::min(piece.size(), kShown - shown_size_);
        std::memcpy(shown_.data() + shown_size_, piece.data(), size);
        shown_size_ += size;
        if (shown_size_ < kShown) [[likely]]
            return true;
        return TakePastShown(piece.substr(size), true, observer);
    }
    return TakePastShown(piece, false, observer);
}

bool LinePieces::TakePastShown(std::string_view piece, bool starts, LineObserver* observer) {
    if (starts) {
        rest_ = observer != nullptr ? &observer->LineRest(shown()) : nullptr;
        rest_wants_ = rest_ != nullptr;
    }
    if (rest_wants_ && !piece.empty()) rest_wants_ = rest_->Take(piece);
    return sift_wants_ || rest_wants_;
}

DecodedLine LinePieces::Decode() const {
    return sifting_ ? sifted_.Decode() : DecodeLine(shown());
}

void LinePieces::Clear() {
    shown_size_ = 0;
    if (sifting_) {
        sifting_ = false;
        sifted_ = SiftedLine();
        sift_wants_ = true;
    }
}

}  // namespace hex_dump

using namespace hex_dump;

HexDumpReader::HexDumpReader(std::span<std::uint8_t, kMemoryImageSize> image) : image_(image) {
    std::fill(image_.begin(), image_.end(), kErased);
}

void HexDumpReader::ReadLine(std::string_view line) {
    // A line longer than what is shown goes the way of pieces, which shows the observer its start
    // and hands it the rest.
    if (line.size() < LineObserver::kShownChars) {
        Finish(DecodeLine(line), line);
    } else {
        Take(line);
        FinishLine();
    }
}

bool HexDumpReader::Take(std::string_view piece) {
    return pieces_.Take(piece, observer_);
}

void HexDumpReader::FinishLine() {
    const DecodedLine line = pieces_.Decode();
    const std::string_view shown = pieces_.shown();
    pieces_.Clear();
    Finish(line, shown);
}

void HexDumpReader::Finish(const DecodedLine& line, std::string_view shown) {
    ++lines_;
    if (line.as == ParsedLine::As::kData) Lay(line);
    if (observer_ != nullptr) observer_->OnLine(line.Told(lines_, shown));
}

void HexDumpReader::Lay(const DecodedLine& line) {
    const std::int32_t address = line.address;
    const std::int64_t end = std::int64_t{address} + kLineBytes;
    if (end > kImageEnd) RefuseDataOutsideImage(lines_, address, end - 1);
    if (address >= 0) {
        std::memcpy(image_.data() + address, line.bytes.data(), kLineBytes);
    } else if (address > -kLineBytes) {  // the bytes that would fall below offset 0 are dropped
        std::copy(line.bytes.begin() - address, line.bytes.end(), image_.data());
    }
    extent_ = std::max(extent_, end);
}

}  // namespace binquelm
