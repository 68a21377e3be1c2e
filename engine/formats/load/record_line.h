#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/load/load_report.h"
#include "io/file_io.h"

namespace binquelm {

// One line of an Intel HEX or S-record file, read with no more memory than the longest record
// needs, however long the line: its start is kept, the rest only scanned.
struct RecordLine {
    std::uint64_t number = 0;  // 1-based
    std::string_view start;    // the first kKeptChars characters at most
    // Without what ends the line as blanks (spaces, tabs) and padding (NUL or 0xFF bytes, as after
    // a file's end in a sector or a flash read-back).
    std::size_t length = 0;
    bool padded = false;    // padding ends the line (it may be all padding: length 0)
    char padding_char = 0;  // the first padding byte
    // Where the first character after `digits_from` that is no hex digit stands (0-based), and
    // the character itself; a blank counts when a non-blank follows it.
    std::optional<std::size_t> bad_at;
    char bad_char = 0;
    // The digits after the mark decoded in pairs (an odd last digit left out), where the line has
    // no bad character and is held whole in start; valid until the next line is read.
    std::span<const std::uint8_t> bytes;
};

// How the record readers name a line in their faults: "line 12".
std::string RecordLineName(std::uint64_t line);
// "1 hex digit", "5 hex digits".
std::string HexDigitCount(std::size_t n);

class RecordLineReader {
  public:
    // Longer than any record (Intel HEX: 1 + 2 * 260, S-record: 2 + 2 * 256).
    static constexpr std::size_t kKeptChars = 600;

    // digits_from: how many leading characters are the record's mark (':' or "S1") rather than
    // digits.
    RecordLineReader(TextInputFile& input, std::size_t digits_from)
        : input_(input), digits_from_(digits_from) {}

    // The next line that is not blank; false at the end of the text.
    bool Next(RecordLine& line);
    std::uint64_t lines() const { return lines_; }

  private:
    bool ScanWhole(std::string_view start, RecordLine& line);
    std::span<const std::uint8_t> Decode(std::string_view digits);

    TextInputFile& input_;
    std::size_t digits_from_;
    std::uint64_t lines_ = 0;
    std::array<std::uint8_t, kKeptChars / 2> bytes_;
};

// The fault of a first line that starts with a UTF-8 byte-order mark (EF BB BF), which an editor
// may have put there and no reader of records expects; none for any other line.
std::optional<LoadFault> ByteOrderMarkFault(const RecordLine& line, std::string_view format);

// A quoted character for fault texts: 'G', or its code where it would not show: 0x07.
std::string CharText(char c);

// Decodes a record whose first byte after its mark (mark_chars long) is its count, and whose
// length is the count plus frame_bytes bytes: its bytes (the count first). Returns the fault
// instead where the line holds a non-digit or where its length does not match its count.
std::optional<LoadFault> DecodeCountedRecord(const RecordLine& line, std::size_t mark_chars,
                                             std::size_t frame_bytes,
                                             std::span<const std::uint8_t>& bytes);

// The sum modulo 256 of a record's bytes but its last, the checksum.
std::uint8_t SumBeforeChecksum(std::span<const std::uint8_t> bytes);

// The fault of a record whose checksum (its last byte) is not right: "the checksum is BF; the
// right one is BE".
std::optional<LoadFault> ChecksumFault(const RecordLine& line, std::span<const std::uint8_t> bytes,
                                       std::uint8_t right);

}  // namespace binquelm
