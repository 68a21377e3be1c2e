#include "formats/srecord/writer.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "base/hex_codec.h"
#include "base/hex_simd.h"
#include "base/hex_text.h"

namespace binquelm {

using namespace srecord;

namespace {

constexpr std::uint64_t kHighest32Bit = HighestAddress(3);

std::string TypeName(int type) {
    return "S" + std::to_string(type);
}

int CheckedType(SRecordLayout layout, std::uint64_t highest_address) {
    if (highest_address > kHighest32Bit) {
        throw SRecordLayoutError(SRecordLayoutError::Reason::kPast32Bits,
                                 "the address " + AddressText(highest_address) +
                                     " is past 0xFFFFFFFF, the highest address S-records hold");
    }
    const int type = layout.data_type;
    if (type == 0) return SmallestSRecordType(highest_address);
    if (!IsData(type)) {
        throw SRecordLayoutError(SRecordLayoutError::Reason::kUnknownType,
                                 "the S-record data type is 1, 2 or 3 (S1, S2, S3), or 0 for the "
                                 "smallest that holds the addresses; not " +
                                     std::to_string(type));
    }
    return type;
}

std::size_t CheckedRecordBytes(int type, std::size_t record_bytes) {
    if (record_bytes == 0 || record_bytes > MaxDataBytes(type)) {
        throw SRecordLayoutError(SRecordLayoutError::Reason::kRecordBytes,
                                 "an " + TypeName(type) + " record holds 1 to " +
                                     std::to_string(MaxDataBytes(type)) + " data bytes, not " +
                                     std::to_string(record_bytes));
    }
    return record_bytes;
}

// The data bytes as digits, added to sum: sixteen at a time where SSE2 is at hand, as the Quelm
// hex writer does for its full records.
inline char* AppendDataBytes(char* out, const std::uint8_t* data, std::size_t size, unsigned& sum) {
#if defined(__SSE2__)
    for (; size >= 16; size -= 16, data += 16, out += 32) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
        StoreHexDigits(out, bytes);
        sum += SixteenByteSum(bytes);
    }
#endif
    for (std::size_t i = 0; i < size; ++i)
        sum += data[i];
    return AppendHexBytes(out, data, size);
}

// One record at `out`: mark, type, count, address, data, checksum. Inline, so that a data
// record's loop gets its address width as a constant.
[[gnu::always_inline]] inline char* BuildRecord(char* out, int type, std::size_t address_bytes,
                                                std::uint64_t address, const std::uint8_t* data,
                                                std::size_t size) {
    const auto count = static_cast<std::uint8_t>(address_bytes + size + kChecksumBytes);
    out[0] = kMark;
    out[1] = static_cast<char>('0' + type);
    out = AppendHexPair(out + kMarkChars, count);
    unsigned sum = count;
    for (std::size_t i = address_bytes; i-- > 0;) {
        const auto byte = static_cast<std::uint8_t>(address >> (8 * i));
        sum += byte;
        out = AppendHexPair(out, byte);
    }
    out = AppendDataBytes(out, data, size, sum);
    return AppendHexPair(out, static_cast<std::uint8_t>(~sum));
}

}  // namespace

int SmallestSRecordType(std::uint64_t address) {
    for (int type = 1; type <= 3; ++type)
        if (address <= HighestAddress(type)) return type;
    return 0;
}

SRecordWriter::SRecordWriter(TextOutputFile& output, SRecordLayout layout,
                             std::uint64_t highest_address)
    : output_(output),
      type_(CheckedType(layout, highest_address)),
      record_bytes_(CheckedRecordBytes(type_, layout.record_bytes)) {
    CheckReach(highest_address, "the address");
}

void SRecordWriter::Check(SRecordLayout layout, std::uint64_t highest_address) {
    const int type = CheckedType(layout, highest_address);
    CheckedRecordBytes(type, layout.record_bytes);
    CheckReach(type, highest_address, "the address");
}

void SRecordWriter::CheckReach(int type, std::uint64_t address, const char* what) {
    if (address > kHighest32Bit) {
        throw SRecordLayoutError(SRecordLayoutError::Reason::kPast32Bits,
                                 std::string(what) + " " + AddressText(address) +
                                     " is past 0xFFFFFFFF, the highest address S-records hold");
    }
    if (address > HighestAddress(type)) {
        throw SRecordLayoutError(SRecordLayoutError::Reason::kTypeTooSmall,
                                 TypeName(type) + " records hold addresses up to " +
                                     AddressText(HighestAddress(type)) + "; " + what + " " +
                                     AddressText(address) + " needs " +
                                     TypeName(SmallestSRecordType(address)));
    }
}

void SRecordWriter::WriteHeader(std::string_view text) {
    if (!header_allowed_) throw std::logic_error("the S-record header comes first, and once");
    header_allowed_ = false;
    text = text.substr(0, MaxDataBytes(kHeader));
    WriteRecord(kHeader, 0, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

void SRecordWriter::WriteData(std::uint64_t address, std::span<const std::uint8_t> bytes) {
    if (ended_) throw std::logic_error("S-record data after the end records");
    if (bytes.empty()) return;
    if (address < next_address_) {
        throw std::logic_error("S-record data at " + AddressText(address) +
                               " comes after data up to " + AddressText(next_address_ - 1) +
                               ": it must come in ascending addresses");
    }
    // The first address, then the last, which cannot overflow once the first is within 32 bits.
    CheckReach(address, "the address");
    CheckReach(address + (bytes.size() - 1), "the address");
    header_allowed_ = false;

    const std::uint8_t* data = bytes.data();
    std::size_t size = bytes.size();
    if (pending_size_ > 0) {
        if (address == pending_address_ + pending_size_) {
            const std::uint64_t record_end = address - address % record_bytes_ + record_bytes_;
            const auto fill =
                static_cast<std::size_t>(std::min<std::uint64_t>(size, record_end - address));
            std::memcpy(pending_.data() + pending_size_, data, fill);
            pending_size_ += fill;
            address += fill;
            data += fill;
            size -= fill;
            next_address_ = address;
            if (address != record_end) return;  // all of it went to the record still open
        }
        WritePending();
    }
    next_address_ = address + size;
    switch (type_) {
        case 1:
            return WriteRun<1>(address, data, size);
        case 2:
            return WriteRun<2>(address, data, size);
        default:
            return WriteRun<3>(address, data, size);
    }
}

template <int kType>
void SRecordWriter::WriteDataRecord(std::uint64_t address, const std::uint8_t* data,
                                    std::size_t size) {
    char* const record = output_.BeginLine(kMaxRecordChars);
    output_.EndLine(BuildRecord(record, kType, kAddressBytes[kType], address, data, size));
    ++data_records_;
}

template <int kType>
void SRecordWriter::WriteRun(std::uint64_t address, const std::uint8_t* data, std::size_t size) {
    const std::size_t record_bytes = record_bytes_;
    // A run that starts between two multiples of record_bytes begins with a short record.
    std::size_t first = record_bytes - static_cast<std::size_t>(address % record_bytes);
    if (first != record_bytes && first <= size) {
        WriteDataRecord<kType>(address, data, first);
        address += first;
        data += first;
        size -= first;
    }
    for (; size >= record_bytes; size -= record_bytes) {
        WriteDataRecord<kType>(address, data, record_bytes);
        address += record_bytes;
        data += record_bytes;
    }
    if (size > 0) {
        std::memcpy(pending_.data(), data, size);
        pending_address_ = address;
        pending_size_ = size;
    }
}

void SRecordWriter::WritePending() {
    WriteRecord(type_, pending_address_, pending_.data(), pending_size_);
    ++data_records_;
    pending_size_ = 0;
}

void SRecordWriter::WriteRecord(int type, std::uint64_t address, const std::uint8_t* data,
                                std::size_t size) {
    char* const record = output_.BeginLine(kMaxRecordChars);
    output_.EndLine(BuildRecord(record, type, kAddressBytes[type], address, data, size));
}

void SRecordWriter::WriteEnd(std::optional<std::uint64_t> start_address) {
    if (ended_) throw std::logic_error("the S-record end records come once");
    CheckReach(start_address.value_or(0), "the start address");
    ended_ = true;
    header_allowed_ = false;
    if (pending_size_ > 0) WritePending();
    if (data_records_ <= HighestAddress(kShortCount)) {
        WriteRecord(kShortCount, data_records_, nullptr, 0);
    } else if (data_records_ <= HighestAddress(kLongCount)) {
        WriteRecord(kLongCount, data_records_, nullptr, 0);
    }
    WriteRecord(StartTypeFor(type_), start_address.value_or(0), nullptr, 0);
}

}  // namespace binquelm
