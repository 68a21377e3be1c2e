// Judges arbitrary bytes as one hex dump line, taken in pieces of sizes the first byte picks, and
// holds what the hex dump check learns of it to the check's rules applied plainly to the whole
// line; and holds the decoding of the dump writer's own line (DecodeWriterLine) on the vector path
// to its plain twin.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "base/hex_codec.h"
#include "base/vector_paths.h"
#include "formats/hex_dump/line_shape.h"
#include "formats/hex_dump/whole_line.h"

namespace {

using binquelm::DumpLineShape;

void Check(bool condition) {
    if (!condition) std::abort();
}

bool IsHex(char c) {
    return binquelm::kHexDigitValueAnyCase[static_cast<unsigned char>(c)] >= 0;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string Quoted(std::string_view text) {
    constexpr std::size_t kMax = 24;
    std::string quoted(text.substr(0, kMax));
    for (char& c : quoted) {
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) c = '?';
    }
    return "'" + quoted + (text.size() > kMax ? "...'" : "'");
}

bool IsPlainAddress(std::string_view text) {
    if (text.starts_with("0x") || text.starts_with("0X")) text.remove_prefix(2);
    if (text.empty() || !std::all_of(text.begin(), text.end(), IsHex)) return false;
    const std::size_t significant =
        text.size() - std::min(text.find_first_not_of('0'), text.size());
    return significant <= 8;
}

struct Column {
    int held = 0;
    std::uint64_t extra = 0;
};

// Digit groups of whole bytes, one blank or hyphen between them, ended by anything else.
Column ReadColumn(std::string_view after_colon) {
    Column column;
    std::size_t at = 0;
    while (at < after_colon.size() && IsBlank(after_colon[at]))
        ++at;
    for (;;) {
        std::size_t digits = 0;
        while (at + digits < after_colon.size() && IsHex(after_colon[at + digits]))
            ++digits;
        if (digits == 0 || digits % 2 != 0) break;
        const auto bytes = static_cast<int>(digits / 2);
        const int taken = std::min(bytes, binquelm::hex_dump::kLineBytes - column.held);
        column.held += taken;
        column.extra += static_cast<std::uint64_t>(bytes - taken);
        at += digits;
        if (at + 1 >= after_colon.size()) break;
        const char separator = after_colon[at];
        if ((separator != ' ' && separator != '-') || !IsHex(after_colon[at + 1])) break;
        ++at;
    }
    return column;
}

// Both paths take the line as the writer's or not alike, and then with the same address and bytes.
void CheckWriterLineOnBothPaths(std::string_view line) {
    using binquelm::hex_dump::DecodeWriterLine;
    constexpr std::size_t kBytes = binquelm::hex_dump::kLineBytes;
    std::uint32_t vector_address = 0, plain_address = 0;
    std::uint8_t vector_bytes[kBytes], plain_bytes[kBytes];
    const bool vector = DecodeWriterLine(line, vector_address, vector_bytes);
    bool plain = false;
    {
        const binquelm::PlainPathsScope scope;
        plain = DecodeWriterLine(line, plain_address, plain_bytes);
    }
    Check(vector == plain);
    if (vector)
        Check(vector_address == plain_address &&
              std::memcmp(vector_bytes, plain_bytes, kBytes) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t piece_size = 1 + data[0] % 32;
    const std::string_view line(reinterpret_cast<const char*>(data + 1), size - 1);
    CheckWriterLineOnBothPaths(line);

    DumpLineShape shape;
    for (std::size_t at = 0; at < line.size(); at += piece_size) {
        if (!shape.Take(line.substr(at, piece_size))) break;
    }
    shape.Finish();

    // What the check asks of a line depends on whether the read stores it: a colon with a digit
    // before it.
    const std::size_t colon = line.find(':');
    const std::string_view before = line.substr(0, colon);
    const bool stored =
        colon != std::string_view::npos && std::any_of(before.begin(), before.end(), IsHex);
    if (!stored) {
        Check(shape.blank() == Trimmed(line).empty());
        Check(shape.LineQuote() == Quoted(Trimmed(line)));
        return 0;
    }
    Check(shape.plain_address() == IsPlainAddress(Trimmed(before)));
    Check(shape.AddressQuote() == Quoted(Trimmed(before)));
    const Column column = ReadColumn(line.substr(colon + 1));
    Check(shape.held() == column.held && shape.extra() == column.extra);
    return 0;
}
