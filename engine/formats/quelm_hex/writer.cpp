#include "formats/quelm_hex/writer.h"

#include <algorithm>
#include <cstring>

#include "base/hex_codec.h"
#include "base/hex_simd.h"
#include "base/swar.h"
#include "base/vector_paths.h"
#include "image/memory_image.h"

namespace binquelm {

using namespace quelm_hex;

namespace {

std::size_t TrimErased(std::span<const std::uint8_t> block, std::size_t begin, std::size_t end) {
    while (end > begin && block[end - 1] == kErased)
        --end;
    return end;
}

// The same for a whole block, whose trailing run may be all of it (erased flash): stepped over
// eight bytes at a time (callgrind of bin-to-quelm: bench/NOTES.md).
std::size_t TrimErasedBlock(std::span<const std::uint8_t> block) {
    constexpr std::size_t kWord = 8;
    constexpr std::uint64_t kErasedWord = EveryByte(kErased);
    std::size_t end = block.size();
    for (std::uint64_t word; end >= kWord; end -= kWord) {
        std::memcpy(&word, block.data() + end - kWord, kWord);
        if (word != kErasedWord) break;
    }
    return TrimErased(block, 0, end);
}

// The sum of a record's data bytes. A full line (the common case) is summed as two 64-bit words;
// the plain loop is vectorised by the compiler into more work than it saves for 16 bytes.
unsigned ByteSum(std::span<const std::uint8_t> data) {
    if (data.size() != QuelmHexWriter::kLineBytes) {
        unsigned sum = 0;
        for (std::uint8_t byte : data)
            sum += byte;
        return sum;
    }
    constexpr std::uint64_t kEvenBytes = 0x00FF00FF00FF00FFull;
    std::uint64_t low, high;
    std::memcpy(&low, data.data(), 8);
    std::memcpy(&high, data.data() + 8, 8);
    // Four 16-bit lanes of at most 4 * 255 each, then added up by one multiplication.
    const std::uint64_t lanes = (low & kEvenBytes) + ((low >> 8) & kEvenBytes) +
                                (high & kEvenBytes) + ((high >> 8) & kEvenBytes);
    return static_cast<unsigned>((lanes * 0x0001000100010001ull) >> 48);
}

// A full record's sixteen data bytes, as digits at out, and their sum: a pair of twins that give
// the same, chosen once for the block.
struct FullDataPlain {
    static char* Append(char* out, const std::uint8_t* data, unsigned& sum) {
        sum += ByteSum({data, QuelmHexWriter::kLineBytes});
        return AppendHexBytes(out, data, QuelmHexWriter::kLineBytes);
    }
};

#if defined(__SSE2__)
// Sixteen bytes at a time (callgrind of bin-to-quelm: bench/NOTES.md).
struct FullDataSse2 {
    static char* Append(char* out, const std::uint8_t* data, unsigned& sum) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
        sum += SixteenByteSum(bytes);
        StoreHexDigits(out, bytes);
        return out + 2 * QuelmHexWriter::kLineBytes;
    }
};
#endif

}  // namespace

// :10AAAA00<32 digits>CC  the record of a whole line, nearly every record of a file: its count
// and type are fixed (BM_QuelmHexWriter_WriteBlock; bench/NOTES.md).
template <typename FullData>
void QuelmHexWriter::WriteFullDataRecord(std::uint16_t address, const std::uint8_t* data) {
    constexpr std::uint8_t kCount = kLineBytes;
    constexpr std::string_view kHead = ":10";  // the colon and the count
    constexpr std::string_view kType = "00";
    static_assert(kHead[1] == kHexPairs[kCount].high && kHead[2] == kHexPairs[kCount].low);
    static_assert(kType[0] == kHexPairs[kDataRecord].high &&
                  kType[1] == kHexPairs[kDataRecord].low);

    char* const record = output_.BeginLine(kMaxRecordChars);
    const auto address_high = static_cast<std::uint8_t>(address >> 8);
    const auto address_low = static_cast<std::uint8_t>(address);
    unsigned sum = kCount + address_high + address_low + kDataRecord;
    char* out = record;
    std::memcpy(out, kHead.data(), kHead.size());
    out = AppendHexPair(out + kHead.size(), address_high);
    out = AppendHexPair(out, address_low);
    std::memcpy(out, kType.data(), kType.size());
    out = FullData::Append(out + kType.size(), data, sum);
    out = AppendHexPair(out, IntelHexChecksum(sum));
    output_.EndLine(out);
}

template <typename FullData>
void QuelmHexWriter::WriteDataRecords(std::span<const std::uint8_t> block, std::size_t size) {
    const std::uint8_t* const bytes = block.data();
    for (std::size_t line = 0; line < size; line += kLineBytes) {
        std::size_t end = std::min(line + kLineBytes, size);
        if (options_.OmitFFAtLineEnd) end = TrimErased(block, line, end);
        const auto address = static_cast<std::uint16_t>(line);
        if (end - line == kLineBytes) {
            WriteFullDataRecord<FullData>(address, bytes + line);
        } else if (end > line) {
            WriteRecord(kDataRecord, address, block.subspan(line, end - line));
        }
    }
}

std::size_t QuelmHexWriter::WriteBlock(std::uint32_t index, std::span<const std::uint8_t> block) {
    std::size_t size = block.size();
    if (options_.OmitFFAtSegmentEnd) size = TrimErasedBlock(block);
    if (size == 0) return 0;

    const std::uint8_t upper_address[] = {static_cast<std::uint8_t>(index >> 8),
                                          static_cast<std::uint8_t>(index)};
    WriteRecord(kExtendedLinearAddressRecord, 0, upper_address);
#if defined(__SSE2__)
    if (sse2_records_) {
        WriteDataRecords<FullDataSse2>(block, size);
        return size;
    }
#endif
    WriteDataRecords<FullDataPlain>(block, size);
    return size;
}

void QuelmHexWriter::WriteRecord(std::uint8_t type, std::uint16_t address,
                                 std::span<const std::uint8_t> data) {
    char* const record = output_.BeginLine(kMaxRecordChars);
    const auto count = static_cast<std::uint8_t>(data.size());
    const auto address_high = static_cast<std::uint8_t>(address >> 8);
    const auto address_low = static_cast<std::uint8_t>(address);
    unsigned sum = count + address_high + address_low + type;

    char* out = record;
    *out++ = kColon;
    out = AppendHexPair(out, count);
    out = AppendHexPair(out, address_high);
    out = AppendHexPair(out, address_low);
    out = AppendHexPair(out, type);
    sum += ByteSum(data);
    out = AppendHexBytes(out, data.data(), data.size());
    out = AppendHexPair(out, IntelHexChecksum(sum));
    output_.EndLine(out);
}

}  // namespace binquelm
