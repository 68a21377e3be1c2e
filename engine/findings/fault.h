#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace binquelm {

// What sort of place a check or a strict read found: the value that groups them, for "the first
// five of each kind" and the counts of each kind, wherever they are listed.
enum class FaultKind : std::uint8_t {
    // Strict reads and the checks of the forgiving ones alike.
    kNotHex,
    kCutShort,
    kTooLong,
    kChecksum,
    kNoColon,
    kAfterEnd,
    kNoEnd,
    kByteOrderMark,
    kOverlap,
    kOutside,
    // Strict reads.
    kNoMark,
    kUnknownType,
    kWrongCount,
    kCountRecord,
    kPadding,
    kNoData,
    kSegmentWrap,
    kElf,
    kNotFirmware,
    kScattered,
    kMore,
    // The check of Quelm hex.
    kRecordType,  // a record of a type other than 00, 01 and 04; the type is the finding's code
    kAddressAbove00FF,
    kCountAbove16,
    // The check of a hex dump.
    kSkippedLine,
    kShortLine,
    kLongLine,
    kAddressText,
    kBelowZero,
    // A file of another kind than the check reads.
    kOtherKind,
};

// The kind in a word, as a listing cut short names it: "overlap", "not hex".
std::string_view FaultKindWord(FaultKind kind);

// One fault of the file. `line` is the text line (1-based), or 0 for an ELF, whose faults name
// the field instead. `text` is the whole sentence after "FILE: line N: " (or "FILE: "), e.g.
// "the checksum is 3C; the right one is 3D". `kind` groups faults of the same sort for check's
// "first five of each kind".
struct LoadFault {
    std::uint64_t line = 0;
    FaultKind kind = FaultKind::kNotHex;
    std::string text;
    bool warning = false;  // reported, but the file still converts

    // "line 12: TEXT", or TEXT alone for line 0.
    std::string Framed() const {
        return line == 0 ? text : "line " + std::to_string(line) + ": " + text;
    }
};

}  // namespace binquelm
