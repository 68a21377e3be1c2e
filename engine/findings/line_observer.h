#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "io/line_sink.h"

namespace binquelm {

// What a text reader made of one line: the same kind of value from the Quelm hex reader and the
// hex dump reader, for the check that watches either.
struct ParsedLine {
    enum class As : std::uint8_t {
        kSegment,  // a Quelm hex extended linear address record: it set the segment
        kSkipped,  // stored nothing and left the extent alone
        kData,     // read as count bytes at address (nothing stored for a count of 0 or below)
    };

    std::uint64_t number = 0;  // 1-based
    As as = As::kSkipped;
    // The start of the line as the reader was given it (without its line end): a Quelm hex line's
    // first characters, a dump line's first LineObserver::kShownChars. What follows went to the
    // observer's LineRest.
    std::string_view text;

    // The fields taken. Quelm hex: the segment the line is read in (the one a kSegment line
    // sets), and the count field of a kSkipped or kData line (0 for "00"; a count of "00" or
    // above 16 skips the line). Dump: a count of 16 for kData.
    std::int32_t segment = 0;
    std::int32_t count = 0;

    // Where reading stopped, for a dump line: whether it met a colon (a line without one, or
    // without a digit before it, is skipped).
    bool has_colon = false;

    // What was stored: the line's bytes as read and the address of the first. A dump line drops
    // those below address 0; a Quelm hex line of a count of 0 or below stores none.
    std::int64_t address = 0;
    std::span<const std::uint8_t> bytes;

    // The line is its text's common line, whole, and the reader found it so: for Quelm hex a data
    // record of 16 bytes and nothing more, its colon, digits, type and checksum right; for a dump
    // the dump writer's own line (hex_dump::DecodeWriterLine). Nothing in its text is left to
    // check.
    bool common_line = false;
};

// Told what a reader makes of each line, for a check of the text: exactly one call a line, except
// for a line refused for data outside the image.
class LineObserver {
  public:
    // How much of a line the hex dump reader keeps to show its observer (ParsedLine::text).
    static constexpr std::size_t kShownChars = 256;

    virtual ~LineObserver() = default;

    // Takes, in pieces, what follows the shown start of a line longer than it, until it wants no
    // more. start: the shown start where the reader has it already (the hex dump reader asks once
    // a line, as the start fills); empty where the rest comes first (a Quelm hex line's rest is
    // handed over by the text input while the line is read).
    virtual LineSink& LineRest(std::string_view start) = 0;
    virtual void OnLine(const ParsedLine& line) = 0;
};

}  // namespace binquelm
