#pragma once

// Sixteen hexadecimal digits at a time, for the Quelm hex reader's whole records and its check.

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

}  // namespace binquelm

#endif
