#include "std_hex_writer.h"

#include <cstring>

#include "hex_codec.h"

namespace binquelm {

void StdHexWriter::WriteLine(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
    if (bytes.size() > kLineBytes) bytes = bytes.first(kLineBytes);
    char line[kFullLineChars];
    const auto shown_offset = static_cast<std::uint32_t>(offset % kOffsetModulus);
    char* out = line;
    out = AppendHexPair(out, static_cast<std::uint8_t>(shown_offset >> 16));
    out = AppendHexPair(out, static_cast<std::uint8_t>(shown_offset >> 8));
    out = AppendHexPair(out, static_cast<std::uint8_t>(shown_offset));
    std::memcpy(out, ":  ", 3);
    out += 3;

    for (std::size_t k = 0; k < bytes.size(); ++k) {
        out = AppendHexPair(out, bytes[k]);
        *out++ = k == kHyphenAfterByte ? '-' : ' ';
    }
    std::memset(out, ' ', line + kCharColumnAt - out);  // the rest of the byte column, two spaces
    out = line + kCharColumnAt;

    for (std::uint8_t byte : bytes)
        *out++ = byte < kFirstPrintable ? '.' : static_cast<char>(byte);
    output_.WriteLine({line, static_cast<std::size_t>(out - line)});
}

}  // namespace binquelm
