#include "quelm_hex_writer.h"

#include <algorithm>

#include "hex_codec.h"

namespace binquelm {

namespace {

std::size_t TrimErased(std::span<const std::uint8_t> block, std::size_t begin, std::size_t end) {
    while (end > begin && block[end - 1] == QuelmHexWriter::kErased)
        --end;
    return end;
}

}  // namespace

std::size_t QuelmHexWriter::WriteBlock(std::uint32_t index, std::span<const std::uint8_t> block) {
    std::size_t size = block.size();
    if (options_.OmitFFAtSegmentEnd) size = TrimErased(block, 0, size);
    if (size == 0) return 0;

    const std::uint8_t upper_address[] = {static_cast<std::uint8_t>(index >> 8),
                                          static_cast<std::uint8_t>(index)};
    WriteRecord(kExtendedLinearAddressRecord, 0, upper_address);
    for (std::size_t line = 0; line < size; line += kLineBytes) {
        std::size_t end = std::min(line + kLineBytes, size);
        if (options_.OmitFFAtLineEnd) end = TrimErased(block, line, end);
        if (end > line) {
            WriteRecord(kDataRecord, static_cast<std::uint16_t>(line),
                        block.subspan(line, end - line));
        }
    }
    return size;
}

void QuelmHexWriter::WriteRecord(std::uint8_t type, std::uint16_t address,
                                 std::span<const std::uint8_t> data) {
    char record[kMaxRecordChars];
    const auto count = static_cast<std::uint8_t>(data.size());
    const auto address_high = static_cast<std::uint8_t>(address >> 8);
    const auto address_low = static_cast<std::uint8_t>(address);
    unsigned sum = count + address_high + address_low + type;

    char* out = record;
    *out++ = ':';
    out = AppendHexPair(out, count);
    out = AppendHexPair(out, address_high);
    out = AppendHexPair(out, address_low);
    out = AppendHexPair(out, type);
    for (std::uint8_t byte : data) {
        sum += byte;
        out = AppendHexPair(out, byte);
    }
    out = AppendHexPair(out, static_cast<std::uint8_t>(0x100 - (sum & 0xFF)));
    output_.WriteLine({record, static_cast<std::size_t>(out - record)});
}

}  // namespace binquelm
