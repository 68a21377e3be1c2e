#include "formats/hex_dump/check.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "base/hex_codec.h"
#include "findings/finding_texts.h"
#include "formats/hex_dump/whole_line.h"
#include "kinds/sniffing.h"

namespace binquelm {

namespace {

using Kind = Findings::Kind;

const Kind kSkipped{FaultKind::kSkippedLine, 0,
                    "line was skipped (no colon, or no digit before it)",
                    "lines were skipped (no colon, or no digit before it)"};
const Kind kShort{FaultKind::kShortLine, 0, "line holds fewer than 16 bytes, but the read takes 16",
                  "lines hold fewer than 16 bytes, but the read takes 16 from each"};
const Kind kLong{FaultKind::kLongLine, 0,
                 "line holds more than 16 bytes; the read takes the first 16",
                 "lines hold more than 16 bytes; the read takes the first 16 of each"};
const Kind kAddressText{FaultKind::kAddressText, 0, "line's address is not read as written",
                        "lines' addresses are not read as written"};
const Kind kBelowZero{FaultKind::kBelowZero, 0, "line has bytes below address 0, which are dropped",
                      "lines have bytes below address 0, which are dropped"};
const Kind kNotDump{FaultKind::kOtherKind, 0, "is not a hex dump", "files are not hex dumps"};

using namespace hex_dump;

// The byte column as written (DumpLineShape says how it is read).
struct ByteColumn {
    int held = 0;             // bytes, up to sixteen
    std::uint64_t extra = 0;  // bytes after the sixteenth, which the read never takes
};

// The dump writer's own line, which the reader did not find so when it came in pieces.
bool IsWriterLine(std::string_view shown) {
    std::uint32_t address = 0;
    std::uint8_t bytes[kLineBytes];
    return shown.size() < LineObserver::kShownChars && DecodeWriterLine(shown, address, bytes);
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
    if (parsed.common_line && parsed.address >= 0) [[likely]] {
        MarkStored(parsed);
        return;
    }
    JudgeStored(parsed);
}

void HexDumpCheck::JudgeStored(const ParsedLine& parsed) {
    // The dump writer's own lines, as the reader found them or else here, hold what they show;
    // any other is judged by the shape of the whole line.
    bool plain_address = true;
    ByteColumn column{kLineBytes, 0};
    if (!parsed.common_line && !IsWriterLine(parsed.text)) {
        const DumpLineShape& shape = Shape(parsed.text);
        plain_address = shape.plain_address();
        column = {shape.held(), shape.extra()};
    }
    const auto address = static_cast<std::int32_t>(parsed.address);
    if (!plain_address) {
        watch_.findings.Add(kAddressText, parsed.number, [&] {
            return "the address " + OffsetText(static_cast<std::uint32_t>(address)) +
                   " is read from the digits in " + shape_.AddressQuote();
        });
    }
    if (column.held < kLineBytes) {
        watch_.findings.Add(kShort, parsed.number, [&] {
            const auto added = parsed.bytes.subspan(static_cast<std::size_t>(column.held));
            const bool all_zero =
                std::all_of(added.begin(), added.end(), [](std::uint8_t b) { return b == 0; });
            const std::int64_t first = std::int64_t{address} + column.held;
            std::string text =
                "holds " + CountText(static_cast<std::uint64_t>(column.held), "byte", "bytes") +
                "; the read adds " + std::to_string(added.size()) + " more at " +
                OffsetRangeText(first, std::int64_t{address} + kLineBytes - 1) + ": ";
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
            return "the address " + OffsetText(static_cast<std::uint32_t>(address)) + " reads as " +
                   OffsetText(address) + ": " +
                   CountText(static_cast<std::uint64_t>(dropped), "byte", "bytes") +
                   " below 0 are dropped";
        });
    }
    MarkStored(parsed);
}

}  // namespace binquelm
