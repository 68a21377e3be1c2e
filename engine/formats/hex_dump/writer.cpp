#include "formats/hex_dump/writer.h"

#include <array>
#include <cstring>

#include "formats/hex_codec.h"
#include "formats/swar.h"

namespace binquelm {

namespace {

using namespace hex_dump;

constexpr std::size_t kHyphenAt = kByteColumnAt + kPairStride * kHyphenAfterByte + 2;

// Everything of a full line but its digits and characters: the separators and spaces.
constexpr std::array<char, kCharColumnAt> kFullLineFrame = [] {
    std::array<char, kCharColumnAt> frame{};
    frame.fill(' ');
    frame[kOffsetDigits] = kColon;
    frame[kHyphenAt] = '-';
    return frame;
}();

char* AppendOffset(char* out, std::uint64_t offset) {
    const auto shown = static_cast<std::uint32_t>(offset % kOffsetModulus);
    out = AppendHexPair(out, static_cast<std::uint8_t>(shown >> 16));
    out = AppendHexPair(out, static_cast<std::uint8_t>(shown >> 8));
    return AppendHexPair(out, static_cast<std::uint8_t>(shown));
}

char CharacterOf(std::uint8_t byte) {
    return byte < kFirstPrintable ? '.' : static_cast<char>(byte);
}

// The character column of eight bytes at once: a "." for each byte below 0x20.
void AppendCharacters8(char* out, const std::uint8_t* bytes) {
    static_assert(kFirstPrintable == 0x20);
    std::uint64_t word;
    std::memcpy(&word, bytes, 8);
    const std::uint64_t control = (BytesBelowSpace(word) >> 7) * 0xFF;  // 0xFF where below 0x20
    word = (word & ~control) | (EveryByte('.') & control);
    std::memcpy(out, &word, 8);
}

}  // namespace

void HexDumpWriter::WriteShortLine(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
    char* const line = output_.BeginLine(kCharColumnAt + bytes.size());
    char* out = AppendOffset(line, offset);
    std::memcpy(out, ":  ", 3);
    out += 3;
    for (std::size_t k = 0; k < bytes.size(); ++k) {
        out = AppendHexPair(out, bytes[k]);
        *out++ = k == kHyphenAfterByte ? '-' : ' ';
    }
    std::memset(out, ' ', line + kCharColumnAt - out);  // the rest of the byte column, two spaces
    out = line + kCharColumnAt;
    for (std::uint8_t byte : bytes)
        *out++ = CharacterOf(byte);
    output_.EndLine(out);
}

// The common line, built in the output's buffer over a copy of its frame
// (BM_HexDumpWriter_WriteLine; bench/NOTES.md).
void HexDumpWriter::WriteFullLine(std::uint64_t offset, const std::uint8_t* bytes) {
    char* const line = output_.BeginLine(kFullLineChars);
    std::memcpy(line, kFullLineFrame.data(), kFullLineFrame.size());
    AppendOffset(line, offset);
    for (std::size_t k = 0; k < kLineBytes; ++k)
        AppendHexPair(line + kByteColumnAt + kPairStride * k, bytes[k]);
    AppendCharacters8(line + kCharColumnAt, bytes);
    AppendCharacters8(line + kCharColumnAt + 8, bytes + 8);
    output_.EndLine(line + kFullLineChars);
}

}  // namespace binquelm
