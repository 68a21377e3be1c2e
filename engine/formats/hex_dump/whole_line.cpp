#include "formats/hex_dump/whole_line.h"

#include <array>
#include <bit>
#include <utility>

#include "base/hex_codec.h"
#include "base/hex_simd.h"
#include "base/vector_paths.h"

namespace binquelm::hex_dump {

namespace {

// Nothing after the sixteenth pair reads as a seventeenth byte: a separator and a digit.
bool EndsAfterSixteen(std::string_view after_colon) {
    return after_colon.size() < kPairsEndAfterColon + 2 ||
           (after_colon[kPairsEndAfterColon] != ' ' && after_colon[kPairsEndAfterColon] != '-') ||
           !IsHexDigit(after_colon[kPairsEndAfterColon + 1]);
}

bool IsSeparator(char c) {
    return c == ' ' || c == '-';
}

// One place at a time. Out of line, so that the vector path keeps no frame for it.
[[gnu::noinline]] bool DecodeWriterLinePlain(std::string_view line, std::uint32_t& address,
                                             std::uint8_t* bytes) {
    if (line.size() < kShortestWriterLine) return false;
    std::uint32_t value = 0;
    std::size_t digits = 0;
    for (; line[digits] != kColon; ++digits) {
        const int digit = HexDigitValue(line[digits]);
        if (digit < 0 || digits == kMaxAddressDigits) return false;
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    if (digits == 0) return false;
    const std::string_view after_colon = line.substr(digits + 1);
    if (after_colon.size() < kPairsEndAfterColon || after_colon[0] != ' ' || after_colon[1] != ' ')
        return false;
    const char* pair = after_colon.data() + kPairsAfterColon;
    for (std::size_t k = 0; k < kLineBytes; ++k, pair += kPairStride) {
        const int high = HexDigitValue(pair[0]);
        const int low = HexDigitValue(pair[1]);
        if ((high | low) < 0 || (k + 1 < kLineBytes && !IsSeparator(pair[2]))) return false;
        bytes[k] = static_cast<std::uint8_t>(high * 16 + low);
    }
    if (!EndsAfterSixteen(after_colon)) return false;
    address = value;
    return true;
}

#if defined(__SSE2__)

// From the colon's second blank on: a separator and a digit pair a byte, three blocks of sixteen
// characters.
constexpr std::size_t kTriplesAfterColon = kPairsAfterColon - 1;
constexpr std::size_t kTriplesChars = kPairStride * kLineBytes;
constexpr std::size_t kBlock = 16;
constexpr std::size_t kBlocks = kTriplesChars / kBlock;
static_assert(kTriplesAfterColon + kTriplesChars == kPairsEndAfterColon);
static_assert(kBlocks * kBlock == kTriplesChars && kShortestWriterLine >= kBlock);

// The places of the pairs' digits; the others hold separators.
alignas(16) constexpr std::array<std::uint8_t, kTriplesChars> kDigitPlaces = [] {
    std::array<std::uint8_t, kTriplesChars> places{};
    for (std::size_t at = 0; at < kTriplesChars; ++at)
        places[at] = at % kPairStride != 0 ? 0xFF : 0;
    return places;
}();

__m128i Load(const void* at) {
    return _mm_loadu_si128(static_cast<const __m128i*>(at));
}

using Blocks = __m128i[kBlocks];

// The digit values of the sixteen characters of a block of the triples; fits keeps its lanes only
// where they hold what their place wants, a digit or a separator.
__m128i ReadBlock(const char* triples, std::size_t block, __m128i& fits) {
    const __m128i chars = Load(triples + block * kBlock);
    __m128i digit = _mm_set1_epi8(-1);
    const __m128i values = DigitValues(chars, digit);
    const __m128i separator = _mm_or_si128(_mm_cmpeq_epi8(chars, _mm_set1_epi8(' ')),
                                           _mm_cmpeq_epi8(chars, _mm_set1_epi8('-')));
    const __m128i digit_places =
        _mm_load_si128(reinterpret_cast<const __m128i*>(kDigitPlaces.data() + block * kBlock));
    fits = _mm_and_si128(fits, _mm_or_si128(_mm_and_si128(digit_places, digit),
                                            _mm_andnot_si128(digit_places, separator)));
    return values;
}

// The byte of a pair whose high digit's value is in a lane of values, in that lane: that value
// shifted up with the next lane's, the last lane's from the first of next. The 16-bit shift
// carries nothing across lanes, as every lane of a line that fits holds less than 16: a digit's
// value, or a separator's low four bits.
__m128i AtHighDigits(__m128i values, __m128i next) {
    return _mm_or_si128(_mm_slli_epi16(values, 4),
                        _mm_or_si128(_mm_srli_si128(values, 1), _mm_slli_si128(next, 15)));
}

// Pair k's byte, from whichever of the lanes of its two digits is the low byte of a 16-bit lane:
// one instruction takes it out.
template <std::size_t K>
std::uint8_t PairByte(const Blocks& high, const Blocks& low) {
    constexpr std::size_t kHighAt = kPairStride * K + 1;
    constexpr bool kHighEven = kHighAt % 2 == 0;
    constexpr std::size_t kAt = kHighEven ? kHighAt : kHighAt + 1;
    return static_cast<std::uint8_t>(
        _mm_extract_epi16((kHighEven ? high : low)[kAt / kBlock], kAt % kBlock / 2));
}

template <std::size_t... K>
void StorePairBytes(const Blocks& high, const Blocks& low, std::uint8_t* bytes,
                    std::index_sequence<K...>) {
    ((bytes[K] = PairByte<K>(high, low)), ...);
}

// The value of the first `digits` (one to eight) of the digit values in the low eight lanes.
std::uint32_t AddressValue(__m128i values, int digits) {
    std::uint64_t word;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(&word), values);
    // The address's last digit to the lowest byte, the ones after the address shifted out; then
    // each digit into the nibble its place gives it.
    word = __builtin_bswap64(word << (8 * (kMaxAddressDigits - static_cast<std::size_t>(digits))));
    word = (word | word >> 4) & 0x00FF00FF00FF00FFull;
    word = (word | word >> 8) & 0x0000FFFF0000FFFFull;
    return static_cast<std::uint32_t>(word | word >> 16);
}

// Sixteen places at a time.
bool DecodeWriterLineSse2(std::string_view line, std::uint32_t& address, std::uint8_t* bytes) {
    if (line.size() < kShortestWriterLine) return false;
    const __m128i head = Load(line.data());
    __m128i head_digits = _mm_set1_epi8(-1);
    const __m128i head_values = DigitValues(head, head_digits);
    const auto colons =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(head, _mm_set1_epi8(kColon))));
    const int digits = std::countr_zero(colons | 1u << kBlock);  // before the first colon
    if (digits == 0 || digits > static_cast<int>(kMaxAddressDigits)) return false;
    const unsigned address_lanes = (1u << digits) - 1;
    if ((static_cast<unsigned>(_mm_movemask_epi8(head_digits)) & address_lanes) != address_lanes)
        return false;
    const std::string_view after_colon = line.substr(static_cast<std::size_t>(digits) + 1);
    // Two blanks; the second is also the first triple's separator, which elsewhere may be a
    // hyphen.
    if (after_colon.size() < kPairsEndAfterColon || after_colon[0] != ' ' ||
        after_colon[kTriplesAfterColon] != ' ')
        return false;

    const char* const triples = after_colon.data() + kTriplesAfterColon;
    __m128i fits = _mm_set1_epi8(-1);
    const __m128i first = ReadBlock(triples, 0, fits);
    const __m128i second = ReadBlock(triples, 1, fits);
    const __m128i third = ReadBlock(triples, 2, fits);
    if (_mm_movemask_epi8(fits) != 0xFFFF || !EndsAfterSixteen(after_colon)) return false;

    // Each pair's byte in the lane of its high digit, and again in that of its low digit.
    const Blocks high = {AtHighDigits(first, second), AtHighDigits(second, third),
                         AtHighDigits(third, _mm_setzero_si128())};
    const Blocks low = {_mm_slli_si128(high[0], 1), _mm_slli_si128(high[1], 1),
                        _mm_or_si128(_mm_slli_si128(high[2], 1), _mm_srli_si128(high[1], 15))};
    static_assert(kBlocks == 3);
    StorePairBytes(high, low, bytes, std::make_index_sequence<kLineBytes>());
    address = AddressValue(head_values, digits);
    return true;
}

#endif

}  // namespace

bool DecodeWriterLine(std::string_view line, std::uint32_t& address, std::uint8_t* bytes) {
#if defined(__SSE2__)
    if (VectorPathsOn()) [[likely]]
        return DecodeWriterLineSse2(line, address, bytes);
#endif
    return DecodeWriterLinePlain(line, address, bytes);
}

}  // namespace binquelm::hex_dump
