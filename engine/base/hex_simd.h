#pragma once

// Sixteen hexadecimal digits or bytes at a time, for the Quelm hex reader's whole records, its
// check, and the record writer's full records.

#if defined(__SSE2__)
#include <emmintrin.h>

namespace binquelm {

// The digit values of sixteen characters of either case; valid keeps its lanes only where they
// were digits (a character above 0x7F compares as negative, so it is none).
inline __m128i DigitValues(__m128i chars, __m128i& valid) {
    const __m128i lower = _mm_or_si128(chars, _mm_set1_epi8(0x20));
    const __m128i digit = _mm_and_si128(_mm_cmpgt_epi8(chars, _mm_set1_epi8('0' - 1)),
                                        _mm_cmplt_epi8(chars, _mm_set1_epi8('9' + 1)));
    const __m128i letter = _mm_and_si128(_mm_cmpgt_epi8(lower, _mm_set1_epi8('a' - 1)),
                                         _mm_cmplt_epi8(lower, _mm_set1_epi8('f' + 1)));
    valid = _mm_and_si128(valid, _mm_or_si128(digit, letter));
    return _mm_add_epi8(_mm_and_si128(chars, _mm_set1_epi8(0x0F)),
                        _mm_and_si128(letter, _mm_set1_epi8(9)));
}

// The bytes of sixteen digit values (the first of each pair the high digit), one in each 16-bit
// lane.
inline __m128i PairBytes(__m128i values) {
    return _mm_or_si128(_mm_slli_epi16(_mm_and_si128(values, _mm_set1_epi16(0x00FF)), 4),
                        _mm_srli_epi16(values, 8));
}

// The 32 digits of sixteen bytes, each byte's high digit first, upper case: those of the first
// eight bytes in first, of the last eight in second.
inline void HexDigitsOf(__m128i bytes, __m128i& first, __m128i& second) {
    const __m128i nibble = _mm_set1_epi8(0x0F);
    const auto digits = [](__m128i values) {
        // '0' + v, and 7 more from 10 on, so that 10 lands on 'A'.
        const __m128i letters =
            _mm_and_si128(_mm_cmpgt_epi8(values, _mm_set1_epi8(9)), _mm_set1_epi8('A' - '9' - 1));
        return _mm_add_epi8(_mm_add_epi8(values, _mm_set1_epi8('0')), letters);
    };
    const __m128i high = digits(_mm_and_si128(_mm_srli_epi16(bytes, 4), nibble));
    const __m128i low = digits(_mm_and_si128(bytes, nibble));
    first = _mm_unpacklo_epi8(high, low);
    second = _mm_unpackhi_epi8(high, low);
}

// The same, stored: what AppendHexBytes writes for them.
inline void StoreHexDigits(char* out, __m128i bytes) {
    __m128i first, second;
    HexDigitsOf(bytes, first, second);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), first);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), second);
}

// The sum of sixteen bytes.
inline unsigned SixteenByteSum(__m128i bytes) {
    const __m128i halves = _mm_sad_epu8(bytes, _mm_setzero_si128());
    return static_cast<unsigned>(_mm_cvtsi128_si32(halves) + _mm_extract_epi16(halves, 4));
}

}  // namespace binquelm

#endif
