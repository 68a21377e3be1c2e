#include "formats/quelm_hex/reader.h"

#include <algorithm>
#include <cstring>

#include "base/hex_codec.h"
#include "base/hex_simd.h"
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

// The bytes of a whole record of 16 data bytes (count to checksum: 21 bytes) from its 42 digits,
// and whether all were digits.
constexpr std::size_t kWholeRecordBytes = 1 + 2 + 1 + kMaxRecordBytes + 1;
static_assert(kCountAt + kByteChars * kWholeRecordBytes == kMaxRecordChars);

#if defined(__SSE2__)
// Sixteen digits at a time, the last sixteen overlapping the ones before; sum is the bytes' sum.
// Summed from the decoded lanes rather than from the bytes once stored, which a load of them
// would wait for (perf of quelm-to-bin; bench/NOTES.md).
bool DecodeWholeRecord(const char* digits, std::uint8_t* bytes, unsigned& sum) {
    const auto load = [&](std::size_t at) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(digits + at));
    };
    constexpr std::size_t kLastAt = 2 * kWholeRecordBytes - 16;  // even: its pairs are whole
    constexpr std::size_t kOverlap = 16 - kLastAt / 2;           // its bytes the first 16 hold
    __m128i valid = _mm_set1_epi8(-1);
    const __m128i first = PairBytes(DigitValues(load(0), valid));
    const __m128i second = PairBytes(DigitValues(load(16), valid));
    const __m128i last = PairBytes(DigitValues(load(kLastAt), valid));
    const __m128i head = _mm_packus_epi16(first, second);
    const __m128i tail = _mm_packus_epi16(last, _mm_setzero_si128());
    _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes), head);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(bytes + kLastAt / 2), tail);
    static_assert(kOverlap == 3);
    const __m128i tail_only =
        _mm_and_si128(tail, _mm_setr_epi8(0, 0, 0, -1, -1, -1, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0));
    sum = SixteenByteSum(head) + SixteenByteSum(tail_only);
    return _mm_movemask_epi8(valid) == 0xFFFF;
}
#else
// Without SSE2 every line is read field by field.
bool DecodeWholeRecord(const char*, std::uint8_t*, unsigned&) {
    return false;
}
#endif

}  // namespace

// The common line, a whole record of 16 data bytes with its checksum right and nothing after it,
// decoded and checked sixteen digits at a time; any other line is read field by field, which
// gives the same bytes for this one.
bool QuelmHexReader::ReadWholeRecord(std::string_view line) {
    if (line.size() != kMaxRecordChars || line[0] != kColon) return false;
    std::uint8_t bytes[kWholeRecordBytes + 3];  // room for the last eight-byte store
    unsigned sum = 0;
    if (!DecodeWholeRecord(line.data() + kCountAt, bytes, sum)) return false;
    constexpr std::size_t kCount = 0, kAddress = 1, kType = 3, kData = 4;
    if (bytes[kCount] != kMaxRecordBytes || bytes[kType] != kDataRecord) return false;
    if ((sum & 0xFF) != 0) return false;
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
