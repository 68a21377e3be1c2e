#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "base/hex_codec.h"
#include "base/hex_simd.h"
#include "base/vector_paths.h"

// The digit pairs of a record, from its count to its checksum (or the part of them a line holds),
// read once for the reader's whole records and for the check: whether all are digits, their
// bytes, and the sum the checksum makes 0 modulo 256.
namespace binquelm::quelm_hex {

struct DigitPairs {
    bool digits = true;     // every character a hexadecimal digit of either case
    std::uint64_t sum = 0;  // of the whole pairs' bytes; meaningful only where digits
    // (64 bits, so that the two come back in two registers rather than packed into one, which
    // the reader's whole record would pay for at every line: callgrind of quelm-to-bin)
};

// The pairs of chars; a last lone character counts as a digit or not, but adds nothing. Where
// bytes is not null it gets the bytes of the chars.size() / 2 whole pairs (where all are digits;
// otherwise it may hold anything). The vector path where VectorPathsOn(), else the plain one.
[[gnu::always_inline]] inline DigitPairs ReadDigitPairs(std::string_view chars,
                                                        std::uint8_t* bytes = nullptr);

// A pair at a time. Out of line, so that the vector path's callers keep no frame for it.
[[gnu::noinline]] inline DigitPairs ReadDigitPairsPlain(std::string_view chars,
                                                        std::uint8_t* bytes) {
    int digits = 0;  // negative once a character is not a digit
    std::uint64_t sum = 0;
    const std::size_t pairs = chars.size() / 2;
    for (std::size_t k = 0; k < pairs; ++k) {
        const int high = HexDigitValue(chars[2 * k]);
        const int low = HexDigitValue(chars[2 * k + 1]);
        digits |= high | low;
        const auto byte = static_cast<std::uint8_t>(high * 16 + low);
        sum += byte;
        if (bytes != nullptr) bytes[k] = byte;
    }
    if (chars.size() % 2 != 0) digits |= HexDigitValue(chars.back());
    return {digits >= 0, sum};
}

#if defined(__SSE2__)
// Sixteen characters at a time, straight from the line: the last block overlaps the one before
// it rather than being copied to the stack (callgrind of check: bench/NOTES.md), and the sum is
// taken from the decoded lanes rather than from the bytes once stored, which a load of them would
// wait for (perf of quelm-to-bin; bench/NOTES.md).
[[gnu::always_inline]] inline DigitPairs ReadDigitPairsSse2(std::string_view chars,
                                                            std::uint8_t* bytes) {
    constexpr std::size_t kBlock = 16;  // characters: eight pairs
    const std::size_t whole = chars.size() & ~std::size_t{1};
    const auto load = [](const char* at) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    };
    const __m128i zero = _mm_setzero_si128();
    __m128i valid = _mm_set1_epi8(-1);
    __m128i sums = zero;  // two 64-bit lanes
    std::size_t at = 0;
    // Two blocks, sixteen bytes, at a time.
    for (; at + 2 * kBlock <= whole; at += 2 * kBlock) {
        const __m128i first = PairBytes(DigitValues(load(chars.data() + at), valid));
        const __m128i second = PairBytes(DigitValues(load(chars.data() + at + kBlock), valid));
        const __m128i packed = _mm_packus_epi16(first, second);
        if (bytes != nullptr) _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes + at / 2), packed);
        sums = _mm_add_epi64(sums, _mm_sad_epu8(packed, zero));
    }
    // One block, its bytes to `to` (none: nullptr), its bytes where keep is 0 left out of the sum.
    const auto add_block = [&](const char* from, std::uint8_t* to, __m128i keep) {
        const __m128i packed = _mm_packus_epi16(PairBytes(DigitValues(load(from), valid)), zero);
        if (to != nullptr) _mm_storel_epi64(reinterpret_cast<__m128i*>(to), packed);
        sums = _mm_add_epi64(sums, _mm_sad_epu8(_mm_and_si128(packed, keep), zero));
    };
    const auto bytes_at = [&](std::size_t char_at) {
        return bytes != nullptr ? bytes + char_at / 2 : nullptr;
    };
    const __m128i keep_all = _mm_set1_epi8(-1);
    if (at + kBlock <= whole) {
        add_block(chars.data() + at, bytes_at(at), keep_all);
        at += kBlock;
    }
    if (at < whole && whole >= kBlock) {
        // The rest in a block overlapping the ones before, evenly, so that the first digit of each
        // pair stays in an even lane. Sixteen 0 bytes, then sixteen 0xFF: from 16 - n on, the
        // first n bytes are left out.
        alignas(16) static constexpr std::uint8_t kKeep[2 * kBlock] = {
            0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
            0,    0,    0,    0,    0,    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
            0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
        const std::size_t counted_pairs = (kBlock - (whole - at)) / 2;
        add_block(chars.data() + whole - kBlock, bytes_at(whole - kBlock),
                  load(reinterpret_cast<const char*>(kKeep) + kBlock - counted_pairs));
    } else if (at < whole) {
        // Shorter than a block: copied, padded with '0's, which add nothing.
        alignas(16) char padded[kBlock];
        std::memset(padded, '0', kBlock);
        std::memcpy(padded, chars.data(), whole);
        std::uint8_t block_bytes[kBlock / 2];
        add_block(padded, bytes != nullptr ? block_bytes : nullptr, keep_all);
        if (bytes != nullptr) std::memcpy(bytes, block_bytes, whole / 2);
    }
    bool digits = _mm_movemask_epi8(valid) == 0xFFFF;
    if (whole < chars.size()) digits = digits && IsHexDigit(chars.back());
    // Each 64-bit lane's sum fits 32 bits for any run below 2^24 pairs.
    const std::uint64_t sum =
        std::uint64_t{static_cast<std::uint32_t>(_mm_cvtsi128_si32(sums))} +
        static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
    return {digits, sum};
}
#endif

inline DigitPairs ReadDigitPairs(std::string_view chars, std::uint8_t* bytes) {
#if defined(__SSE2__)
    if (VectorPathsOn()) [[likely]]
        return ReadDigitPairsSse2(chars, bytes);
#endif
    return ReadDigitPairsPlain(chars, bytes);
}

}  // namespace binquelm::quelm_hex
