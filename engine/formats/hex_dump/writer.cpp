#include "formats/hex_dump/writer.h"

#include <array>
#include <cstring>

#include "base/hex_codec.h"
#include "base/hex_simd.h"
#include "base/swar.h"
#include "base/vector_paths.h"

#if defined(__SSE2__) && defined(__GNUC__)
#include <tmmintrin.h>
#define BINQUELM_BYTE_SHUFFLES 1
#endif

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

// The character column of a full line, a "." for each byte below 0x20: a pair of twins that give
// the same, eight bytes at a time in a 64-bit word, or sixteen with SSE2 (callgrind of
// bin-to-dump; bench/NOTES.md).
struct CharactersPlain {
    static void Append16(char* out, const std::uint8_t* bytes) {
        static_assert(kFirstPrintable == 0x20);
        for (std::size_t half = 0; half < 16; half += 8) {
            std::uint64_t word;
            std::memcpy(&word, bytes + half, 8);
            const std::uint64_t control = (BytesBelowSpace(word) >> 7) * 0xFF;  // 0xFF where below
            word = (word & ~control) | (EveryByte('.') & control);
            std::memcpy(out + half, &word, 8);
        }
    }
};

#if defined(__SSE2__)
struct CharactersSse2 {
    static void Append16(char* out, const std::uint8_t* bytes) {
        static_assert(kFirstPrintable == 0x20);
        const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
        // A byte is below 0x20 exactly when the unsigned minimum with 0x1F leaves it as it is.
        const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(chars, _mm_set1_epi8(0x1F)), chars);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                         _mm_or_si128(_mm_andnot_si128(control, chars),
                                      _mm_and_si128(control, _mm_set1_epi8('.'))));
    }
};
#endif

// A full line but its byte column: the frame, the offset and the characters.
template <typename Characters>
[[gnu::always_inline]] inline void FillAllButByteColumn(char* line, std::uint64_t offset,
                                                        const std::uint8_t* bytes) {
    std::memcpy(line, kFullLineFrame.data(), kFullLineFrame.size());
    AppendOffset(line, offset);
    Characters::Append16(line + kCharColumnAt, bytes);
}

// The byte column a pair copy at a time. Each way of making a full line is a call of its own, so
// that WriteFullLine, which picks one, keeps no frame (callgrind of bin-to-dump).
template <typename Characters>
[[gnu::noinline]] void WriteFullLinePairs(TextOutputFile& output, std::uint64_t offset,
                                          const std::uint8_t* bytes) {
    char* const line = output.BeginLine(kFullLineChars);
    FillAllButByteColumn<Characters>(line, offset, bytes);
    for (std::size_t k = 0; k < kLineBytes; ++k)
        AppendHexPair(line + kByteColumnAt + kPairStride * k, bytes[k]);
    output.EndLine(line + kFullLineChars);
}

#if defined(BINQUELM_BYTE_SHUFFLES)
// The same with the byte column, a pair and a separator a byte, placed from the sixteen digits of
// each half of the line by two byte shuffles rather than by sixteen pair copies
// (callgrind of bin-to-dump; bench/NOTES.md):
//
//   digits:  h0 l0 h1 l1 h2 l2 h3 l3 h4 l4 h5 l5 h6 l6 h7 l7
//   column:  h0 l0 __ h1 l1 __ h2 l2 __ h3 l3 __ h4 l4 __ h5 | l5 __ h6 l6 __ h7 l7 __
//            (16 characters, then 8; __ a separator)
[[gnu::target("ssse3")]] void WriteFullLineShuffled(TextOutputFile& output, std::uint64_t offset,
                                                    const std::uint8_t* bytes) {
    constexpr char kGap = -1;  // a shuffle index that gives 0, where the separator goes
    static_assert(kHyphenAfterByte == 7 && kPairStride == 3);
    char* const line = output.BeginLine(kFullLineChars);
    FillAllButByteColumn<CharactersSse2>(line, offset, bytes);
    __m128i first, second;
    HexDigitsOf(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)), first, second);
    const __m128i head_places =
        _mm_setr_epi8(0, 1, kGap, 2, 3, kGap, 4, 5, kGap, 6, 7, kGap, 8, 9, kGap, 10);
    const __m128i head_gaps =
        _mm_setr_epi8(0, 0, ' ', 0, 0, ' ', 0, 0, ' ', 0, 0, ' ', 0, 0, ' ', 0);
    const __m128i tail_places =
        _mm_setr_epi8(11, kGap, 12, 13, kGap, 14, 15, kGap, 0, 0, 0, 0, 0, 0, 0, 0);
    const __m128i hyphen_tail_gaps =
        _mm_setr_epi8(0, ' ', 0, 0, ' ', 0, 0, '-', 0, 0, 0, 0, 0, 0, 0, 0);
    const __m128i tail_gaps = _mm_setr_epi8(0, ' ', 0, 0, ' ', 0, 0, ' ', 0, 0, 0, 0, 0, 0, 0, 0);
    char* const column = line + kByteColumnAt;
    constexpr std::size_t kHalf = kPairStride * 8, kTail = 16;
    const auto store = [](char* at, __m128i chars) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at), chars);
    };
    const auto store_tail = [](char* at, __m128i chars) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(at), chars);
    };
    store(column, _mm_or_si128(_mm_shuffle_epi8(first, head_places), head_gaps));
    store_tail(column + kTail,
               _mm_or_si128(_mm_shuffle_epi8(first, tail_places), hyphen_tail_gaps));
    store(column + kHalf, _mm_or_si128(_mm_shuffle_epi8(second, head_places), head_gaps));
    store_tail(column + kHalf + kTail,
               _mm_or_si128(_mm_shuffle_epi8(second, tail_places), tail_gaps));
    output.EndLine(line + kFullLineChars);
}
#endif

}  // namespace

bool HexDumpWriter::HasByteShuffles() {
#if defined(BINQUELM_BYTE_SHUFFLES)
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("ssse3") != 0;
    }();
    return has;
#else
    return false;
#endif
}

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
#if defined(BINQUELM_BYTE_SHUFFLES)
    if (full_line_ == FullLine::kByteShuffles) return WriteFullLineShuffled(output_, offset, bytes);
#endif
#if defined(__SSE2__)
    if (full_line_ != FullLine::kPlain)
        return WriteFullLinePairs<CharactersSse2>(output_, offset, bytes);
#endif
    WriteFullLinePairs<CharactersPlain>(output_, offset, bytes);
}

}  // namespace binquelm
