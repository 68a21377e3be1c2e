// Any bytes, read as hex dump lines; and each line decoded held whole and sifted in pieces of a
// size the first byte picks, both held to the sifting rules applied plainly to the whole line.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "base/hex_codec.h"
#include "formats/hex_dump/reader.h"
#include "formats/hex_dump/whole_line.h"
#include "reader_fuzzing.h"

namespace {

using namespace binquelm::hex_dump;

void Check(bool condition) {
    if (!condition) std::abort();
}

// The line sifted down to its digit values and colons (-1), the address the digits before the
// first colon, the bytes the next 32 sifted values in pairs, a lone last one behind a 0.
DecodedLine Plainly(std::string_view line) {
    std::vector<int> sifted;
    for (const char c : line) {
        if (binquelm::IsHexDigit(c)) sifted.push_back(binquelm::HexDigitValue(c));
        if (c == kColon) sifted.push_back(-1);
    }
    DecodedLine read;
    std::size_t colon = 0;
    while (colon < sifted.size() && sifted[colon] != -1)
        ++colon;
    read.has_colon = colon < sifted.size();
    if (!read.has_colon || colon == 0) return read;
    read.as = binquelm::ParsedLine::As::kData;
    std::uint32_t address = 0;
    for (std::size_t at = 0; at < colon; ++at)
        address = address * 16 + static_cast<std::uint32_t>(sifted[at]);
    read.address = static_cast<std::int32_t>(address);
    std::vector<int> chars(
        sifted.begin() + static_cast<std::ptrdiff_t>(colon) + 1,
        sifted.begin() + static_cast<std::ptrdiff_t>(std::min(sifted.size(), colon + 1 + 32)));
    if (chars.size() % 2 != 0) chars.insert(chars.end() - 1, 0);
    for (std::size_t k = 0; 2 * k < chars.size(); ++k)
        read.bytes[k] = static_cast<std::uint8_t>(chars[2 * k] * 16 + chars[2 * k + 1]);
    return read;
}

void CompareDecodings(std::string_view line, std::size_t piece_size) {
    const DecodedLine plainly = Plainly(line);
    DecodedLine whole = DecodeLine(line);
    std::uint32_t address = 0;
    std::uint8_t bytes[kLineBytes];
    Check(whole.common_line == DecodeWriterLine(line, address, bytes));
    whole.common_line = false;
    Check(whole == plainly);

    SiftedLine sifted;
    for (std::size_t at = 0; at < line.size(); at += piece_size) {
        if (!sifted.Take(line.substr(at, piece_size))) break;
    }
    Check(sifted.Decode() == plainly);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    binquelm::fuzz::ReadAllLines<binquelm::HexDumpReader>(
        data, size, [](const binquelm::HexDumpReader& reader) {
            if (reader.extent() > binquelm::kMemoryImageSize) std::abort();
            return reader.extent();
        });

    const std::size_t piece_size = size > 0 ? 1 + data[0] % 16 : 1;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        CompareDecodings(text.substr(0, end), piece_size);
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return 0;
}
