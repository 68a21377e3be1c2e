#include "formats/hex_dump/check.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cctype>
#include <cstring>

#include "check/finding_texts.h"
#include "check/sniffing.h"
#include "formats/hex_codec.h"

namespace binquelm {

namespace {

using Kind = Findings::Kind;

const Kind kSkipped{"line was skipped (no colon, or no digit before it)",
                    "lines were skipped (no colon, or no digit before it)"};
const Kind kShort{"line holds fewer than 16 bytes, but the read takes 16",
                  "lines hold fewer than 16 bytes, but the read takes 16 from each"};
const Kind kLong{"line holds more than 16 bytes; the read takes the first 16",
                 "lines hold more than 16 bytes; the read takes the first 16 of each"};
const Kind kAddressText{"line's address is not read as written",
                        "lines' addresses are not read as written"};
const Kind kBelowZero{"line has bytes below address 0, which are dropped",
                      "lines have bytes below address 0, which are dropped"};
const Kind kNotDump{"is not a hex dump", "files are not hex dumps"};

using namespace hex_dump;

// The byte column as written (DumpLineShape says how it is read).
struct ByteColumn {
    int held = 0;             // bytes, up to sixteen
    std::uint64_t extra = 0;  // bytes after the sixteenth, which the read never takes
};

// The dump writer's layout, looked at in its places: two blanks, sixteen pairs each followed by a
// blank or hyphen, and no seventeenth byte after them.

// Nothing after the sixteenth pair that reads as a seventeenth byte: a separator and a digit.
bool EndsAfterSixteen(std::string_view after_colon) {
    return after_colon.size() < kPairsEndAfterColon + 2 ||
           (after_colon[kPairsEndAfterColon] != ' ' && after_colon[kPairsEndAfterColon] != '-') ||
           !IsHexDigit(after_colon[kPairsEndAfterColon + 1]);
}

bool IsWriterColumnOnePairAtATime(std::string_view after_colon) {
    if (after_colon.size() < kPairsEndAfterColon || after_colon[0] != ' ' || after_colon[1] != ' ')
        return false;
    int digits = 0;
    for (std::size_t at = kPairsAfterColon; at < kPairsEndAfterColon; at += kPairStride) {
        digits |= HexDigitValue(after_colon[at]) | HexDigitValue(after_colon[at + 1]);
        if (at + 2 < kPairsEndAfterColon && after_colon[at + 2] != ' ' &&
            after_colon[at + 2] != '-')
            return false;
    }
    return digits >= 0 && EndsAfterSixteen(after_colon);
}

// pairs_read: the reader took the sixteen pairs from the writer's places, so they are digits
// and only the separators between them are left to look at: sixteen places at a time
// (callgrind of dump-to-bin with a check: bench/NOTES.md).
bool IsWriterColumn(std::string_view after_colon, bool pairs_read) {
#if defined(__SSE2__)
    if (!pairs_read) return IsWriterColumnOnePairAtATime(after_colon);
    constexpr std::size_t kBlock = 16, kBlocks = 3;
    static_assert(kBlock * kBlocks < kPairsEndAfterColon);  // what follows is a pair's digits
    if (after_colon.size() < kPairsEndAfterColon) return false;
    using Lanes = std::array<std::uint8_t, kBlock * kBlocks>;
    struct Places {
        alignas(16) Lanes digit{};   // a pair's digit: already known
        alignas(16) Lanes hyphen{};  // between pairs: a blank or a hyphen
    };
    static constexpr Places kPlaces = [] {
        Places places;
        for (std::size_t at = kPairsAfterColon; at < kBlock * kBlocks; ++at) {
            const bool between = (at - kPairsAfterColon) % kPairStride == kPairStride - 1;
            (between ? places.hyphen : places.digit)[at] = 0xFF;
        }
        return places;
    }();
    __m128i fits = _mm_set1_epi8(-1);
    for (std::size_t block = 0; block < kBlocks; ++block) {
        const auto lanes = [&](const Lanes& places) {
            return _mm_load_si128(reinterpret_cast<const __m128i*>(places.data() + block * kBlock));
        };
        const __m128i c =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(after_colon.data() + block * kBlock));
        const __m128i hyphen =
            _mm_and_si128(lanes(kPlaces.hyphen), _mm_cmpeq_epi8(c, _mm_set1_epi8('-')));
        fits = _mm_and_si128(fits, _mm_or_si128(_mm_or_si128(lanes(kPlaces.digit), hyphen),
                                                _mm_cmpeq_epi8(c, _mm_set1_epi8(' '))));
    }
    return _mm_movemask_epi8(fits) == 0xFFFF && EndsAfterSixteen(after_colon);
#else
    static_cast<void>(pairs_read);
    return IsWriterColumnOnePairAtATime(after_colon);
#endif
}

// The common address: up to eight digits with nothing around them, a plain address at a glance
// (callgrind of dump-to-bin with a check: bench/NOTES.md).
bool IsBareAddress(std::string_view text) {
    if (text.empty() || text.size() > 8) return false;
    int digits = 0;
    for (char c : text)
        digits |= HexDigitValue(c);
    return digits >= 0;
}

}  // namespace

HexDumpCheck::HexDumpCheck(ReadWatch& watch)
    : TextCheck(watch, {ContentKind::kHexDump,
                        kNotDump,
                        ", which the hex dump read does not take as meant",
                        {}}) {}

LineSink& HexDumpCheck::LineRest(std::string_view start) {
    shape_.Clear();
    rest_.Start(shape_.Take(start));
    return rest_;
}

const DumpLineShape& HexDumpCheck::Shape(std::string_view shown) {
    if (shown.size() < LineObserver::kShownChars) {
        shape_.Clear();
        shape_.Take(shown);
    }
    shape_.Finish();
    return shape_;
}

void HexDumpCheck::OnLine(const ParsedLine& line) {
    if (line.as == ParsedLine::As::kData) {
        OnStored(line);
    } else {
        OnSkipped(line);
    }
    KeepForSniffing(line.text);
}

void HexDumpCheck::OnSkipped(const ParsedLine& parsed) {
    const DumpLineShape& shape = Shape(parsed.text);
    if (!shape.blank()) {
        watch_.findings.Add(kSkipped, parsed.number, [&] {
            return std::string(parsed.has_colon ? "no digit before its colon" : "no colon") +
                   ": skipped, " + shape.LineQuote();
        });
    }
}

void HexDumpCheck::OnStored(const ParsedLine& parsed) {
    // The dump writer's own line, as the reader found it, stores its bytes and that is all; any
    // other is judged out of line (callgrind of dump-to-bin: bench/NOTES.md).
    if (parsed.writer_line && parsed.address >= 0) [[likely]] {
        MarkStored(parsed);
        return;
    }
    JudgeStored(parsed);
}

void HexDumpCheck::JudgeStored(const ParsedLine& parsed) {
    // The dump writer's own lines at a glance, as the reader found them or else here; any other
    // by the shape of the whole line.
    bool plain_address = true;
    ByteColumn column{kLineBytes, 0};
    if (!parsed.writer_line) {
        const std::string_view line = parsed.text;
        const std::size_t colon = line.find(kColon);
        if (line.size() == LineObserver::kShownChars || !IsBareAddress(line.substr(0, colon)) ||
            !IsWriterColumn(line.substr(colon + 1), parsed.pairs_read)) {
            const DumpLineShape& shape = Shape(line);
            plain_address = shape.plain_address();
            column = {shape.held(), shape.extra()};
        }
    }
    const auto address = static_cast<std::int32_t>(parsed.address);
    if (!plain_address) {
        watch_.findings.Add(kAddressText, parsed.number, [&] {
            return "the address " + AddressText(static_cast<std::uint32_t>(address)) +
                   " is read from the digits in " + shape_.AddressQuote();
        });
    }
    if (column.held < kLineBytes) {
        watch_.findings.Add(kShort, parsed.number, [&] {
            const auto added = parsed.bytes.subspan(static_cast<std::size_t>(column.held));
            const bool all_zero =
                std::all_of(added.begin(), added.end(), [](std::uint8_t b) { return b == 0; });
            const std::int64_t first = std::int64_t{address} + column.held;
            std::string text = "holds " +
                               CountText(static_cast<std::uint64_t>(column.held), "byte", "bytes") +
                               "; the read adds " + std::to_string(added.size()) + " more at " +
                               RangeText(first, std::int64_t{address} + kLineBytes - 1) + ": ";
            if (all_zero) return text + "00 each";
            return text + BytesText(added) + " (from what follows its bytes, then 00)";
        });
    }
    if (column.extra > 0) {
        watch_.findings.Add(kLong, parsed.number, [&] {
            return "holds " + std::to_string(kLineBytes + column.extra) +
                   " bytes; the read takes the first 16 and drops " + std::to_string(column.extra);
        });
    }
    if (address < 0) {
        watch_.findings.Add(kBelowZero, parsed.number, [&] {
            const std::int64_t dropped = std::min<std::int64_t>(-std::int64_t{address}, kLineBytes);
            return "the address " + AddressText(static_cast<std::uint32_t>(address)) +
                   " reads as " + AddressText(address) + ": " +
                   CountText(static_cast<std::uint64_t>(dropped), "byte", "bytes") +
                   " below 0 are dropped";
        });
    }
    MarkStored(parsed);
}

}  // namespace binquelm
