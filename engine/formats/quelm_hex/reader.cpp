#include "formats/quelm_hex/reader.h"

#include <algorithm>
#include <cstring>

#include "base/hex_codec.h"
#include "formats/quelm_hex/record_digits.h"
#include "image/image_bounds.h"

namespace binquelm {

using namespace quelm_hex;

namespace {

// The value of the field of `chars` characters at `at`, shortened to what the line holds; an
// absent field is 0. Wraps at 32 bits like HexToInt.
std::int32_t Field(std::string_view line, std::size_t at, std::size_t chars) {
    const std::size_t end = std::min(at + chars, line.size());
    std::uint32_t value = 0;
    for (std::size_t i = at; i < end; ++i) {
        value = value * 16 + static_cast<std::uint32_t>(HexDigitValue(line[i]));
    }
    return static_cast<std::int32_t>(value);
}

// Lays the count data bytes of a record at data.
[[gnu::always_inline]] inline void StoreData(std::string_view line, std::int32_t count,
                                             std::uint8_t* data) {
    const auto bytes = static_cast<std::size_t>(count);
    if (line.size() >= kDataAt + kByteChars * bytes) {
        // Every digit pair is there (the common case): no field is cut short.
        const char* digits = line.data() + kDataAt;
        for (std::size_t k = 0; k < bytes; ++k, digits += kByteChars) {
            data[k] =
                static_cast<std::uint8_t>(HexDigitValue(digits[0]) * 16 + HexDigitValue(digits[1]));
            // Keeps GCC from vectorising the look-ups into gathers through the stack, which
            // stall on store forwarding (BM_QuelmHexReader_ReadLine; bench/NOTES.md).
            asm("");
        }
        return;
    }
    for (std::size_t k = 0; k < bytes; ++k)
        data[k] = static_cast<std::uint8_t>(Field(line, kDataAt + kByteChars * k, kByteChars));
}

}  // namespace

QuelmHexReader::QuelmHexReader(std::span<std::uint8_t, kMemoryImageSize> image) : image_(image) {
    std::fill(image_.begin(), image_.end(), kErased);
}

namespace {

// The bytes of a whole record of 16 data bytes: count to checksum, 21 bytes from 42 digits.
constexpr std::size_t kWholeRecordBytes = 1 + 2 + 1 + kMaxRecordBytes + 1;
static_assert(kCountAt + kByteChars * kWholeRecordBytes == kMaxRecordChars);

}  // namespace

// The common line, a whole record of 16 data bytes with its checksum right and nothing after it,
// decoded and checked at once (sixteen digits at a time on the vector path); any other line is read
// field by field, which gives the same bytes for this one.
bool QuelmHexReader::ReadWholeRecord(std::string_view line) {
    if (line.size() != kMaxRecordChars || line[0] != kColon) return false;
    std::uint8_t bytes[kWholeRecordBytes];
    const DigitPairs pairs =
        ReadDigitPairs({line.data() + kCountAt, kByteChars * kWholeRecordBytes}, bytes);
    if (!pairs.digits) return false;
    constexpr std::size_t kCount = 0, kAddress = 1, kType = 3, kData = 4;
    if (bytes[kCount] != kMaxRecordBytes || bytes[kType] != kDataRecord) return false;
    if ((pairs.sum & 0xFF) != 0) return false;
    const std::int64_t address =
        (bytes[kAddress] << 8 | bytes[kAddress + 1]) + std::int64_t{segment_} * kSegmentSize;
    const std::int64_t end = address + kMaxRecordBytes;
    if (address < 0 || end > kImageEnd) return false;  // refused field by field

    ++lines_;
    std::uint8_t* const data = image_.data() + address;
    std::memcpy(data, bytes + kData, kMaxRecordBytes);
    extent_ = std::max(extent_, end);
    Tell(ParsedLine::As::kData, line, kMaxRecordBytes, address, {data, kMaxRecordBytes}, true);
    return true;
}

void QuelmHexReader::ReadLine(std::string_view line) {
    using As = ParsedLine::As;
    if (ReadWholeRecord(line)) [[likely]]
        return;
    ++lines_;
    if (line.starts_with(kSegmentRecordHead)) {
        segment_ = Field(line, kSegmentAt, kSegmentChars);
        Tell(As::kSegment, line);
        return;
    }
    if (line.substr(std::min(kCountAt, line.size()), kCountChars) == kSkippedCount) {
        Tell(As::kSkipped, line);
        return;
    }

    // A count of 0 or below (a one-digit or empty field, or one with non-digits) stores nothing
    // but still raises the extent.
    const std::int32_t count = Field(line, kCountAt, kCountChars);
    if (count > kMaxRecordBytes) {
        Tell(As::kSkipped, line, count);
        return;
    }
    const std::int64_t address =
        Field(line, kAddressAt, kAddressChars) + std::int64_t{segment_} * kSegmentSize;
    const std::int64_t end = address + count;
    if (count > 0 && (address < 0 || end > kImageEnd)) {
        RefuseDataOutsideImage(lines_, address, end - 1);
    }
    if (end > kImageEnd) RefuseImageLength(lines_, end);

    std::span<const std::uint8_t> stored;
    if (count > 0) {
        StoreData(line, count, image_.data() + address);
        stored = {image_.data() + address, static_cast<std::size_t>(count)};
    }
    extent_ = std::max(extent_, end);
    Tell(As::kData, line, count, address, stored);
}

std::size_t QuelmHexReader::OutputLength() const {
    for (std::size_t size : kStandardImageSizes) {
        if (extent_ < static_cast<std::int64_t>(size)) return size;
    }
    return kMemoryImageSize;  // an extent of exactly the image
}

}  // namespace binquelm
