#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "findings/line_observer.h"
#include "formats/hex_dump/layout.h"
#include "image/memory_image.h"
#include "io/line_sink.h"

namespace binquelm {

namespace hex_dump {

// What a dump line reads as. A line is sifted down to its hexadecimal digits (either case) and
// colons; the digits before the first colon are the address, the next 32 sifted characters
// sixteen bytes. Nothing else of the line matters, so any text of the form "address: bytes"
// reads, and no line is ever malformed.
struct DecodedLine {
    // kData for a line with a digit before its first colon; any other is kSkipped, and the
    // address and bytes below are 0.
    ParsedLine::As as = ParsedLine::As::kSkipped;
    bool has_colon = false;
    // Wraps at 32 bits like HexToInt: only the last eight digits count, and from 80000000 up the
    // address is negative.
    std::int32_t address = 0;
    // Two sifted characters a byte, a colon counting as the digit -1; a lone last one is its own
    // value (as if a 0 stood before it); where the sifted characters run out, 00.
    std::array<std::uint8_t, kLineBytes> bytes{};
    // The dump writer's own line, whole (DecodeWriterLine).
    bool common_line = false;

    bool operator==(const DecodedLine&) const = default;

    // What the observer is told of the line, line `number` of the text, with `shown` its first
    // characters. Points into this.
    ParsedLine Told(std::uint64_t number, std::string_view shown) const;
};

// What sifting keeps of a line as it comes, in pieces: the address's value and the first 32
// sifted characters after the first colon. Never more, so a line of any length costs no memory.
class SiftedLine {
  public:
    // Sifts the next characters of the line; returns whether more of it can change the read.
    bool Take(std::string_view piece);
    // What the line sifted so far reads as (never common_line).
    DecodedLine Decode() const;

  private:
    static constexpr std::size_t kSiftedChars = 2 * std::size_t{kLineBytes};
    // Before the first colon, in the bytes' characters, or past them (or past a colon without a
    // digit before it).
    enum class Part { kAddress, kBytes, kRest };

    // The bytes' characters in the dump writer's places, taken at once; false if they are not.
    bool SiftWriterColumn(const char* from, const char* to);
    bool SiftBytes(const char* from, const char* to);

    Part part_ = Part::kAddress;
    std::uint32_t address_bits_ = 0;
    bool has_address_ = false;
    std::size_t count_ = 0;
    std::array<std::int8_t, kSiftedChars> sifted_{};  // digit values; -1 for a colon
};

// What a line held whole reads as: the dump writer's own line decoded at once (DecodeWriterLine),
// any other sifted.
DecodedLine DecodeLine(std::string_view line);

// Gathers a line handed over in pieces (TextInputFile::ReadLine(LineSink&)) into what its decoding
// needs, in bounded memory whatever its length: its first LineObserver::kShownChars characters,
// which hold a line that comes in one piece shorter than that whole, and otherwise its sifting,
// from its start on. The observer, if any, is handed the rest of a line longer than what is
// shown, from the shown start on, until it wants no more.
class LinePieces {
  public:
    // Takes the next piece (never empty); returns whether more of the line is wanted.
    bool Take(std::string_view piece, LineObserver* observer);
    // What the line taken reads as: DecodeLine of a line held whole, otherwise its sifting.
    DecodedLine Decode() const;
    // The line's first characters, up to LineObserver::kShownChars; they stay after Clear, until
    // the next line's first piece.
    std::string_view shown() const { return {shown_.data(), shown_size_}; }
    // Makes ready for the next line.
    void Clear();

  private:
    // Keeps the line's start to show; returns whether the sifting or the observer wants more.
    bool KeepShown(std::string_view piece, LineObserver* observer);
    // The line goes on past its kept start. Out of line, as few lines are long (callgrind of
    // check: bench/NOTES.md).
    [[gnu::noinline]] bool TakePastShown(std::string_view piece, bool starts,
                                         LineObserver* observer);

    std::array<char, LineObserver::kShownChars> shown_;
    std::size_t shown_size_ = 0;
    bool sifting_ = false;  // the line is not held whole: sifted_ has taken it from its start
    SiftedLine sifted_;
    bool sift_wants_ = true;
    LineSink* rest_ = nullptr;  // the observer's LineRest of a line longer than what is shown
    bool rest_wants_ = false;
};

}  // namespace hex_dump

// Lays hex dump lines into the image, each as hex_dump::DecodedLine says. Bytes below address 0
// are dropped; a line reaching past the image is refused.
//
// A line held whole (ReadLine) is decoded as it stands; one handed over in pieces (Take, then
// FinishLine) is gathered by hex_dump::LinePieces, so that a line of any length costs no memory.
// The common line, the dump writer's own, comes whole or in one piece, and is read at once.
class HexDumpReader final : public LineSink {
  public:
    // Fills the whole image with 0xFF.
    explicit HexDumpReader(std::span<std::uint8_t, kMemoryImageSize> image);

    // From now on tells observer (none: nullptr) of every line read; set between lines.
    void Watch(LineObserver* observer) { observer_ = observer; }

    // Reads one line (without its line end), between lines handed over in pieces. Throws
    // ConversionError for a line reaching past the image.
    void ReadLine(std::string_view line);

    // The same for a line handed over in pieces: Take each piece, then FinishLine.
    bool Take(std::string_view piece) override;
    void FinishLine();

    std::uint64_t lines() const { return lines_; }
    // The highest address + 16 of the lines that carried an address; 0 before any. The output is
    // exactly this long.
    std::size_t extent() const { return static_cast<std::size_t>(extent_); }

  private:
    // Counts the line, lays its bytes and tells the observer.
    void Finish(const hex_dump::DecodedLine& line, std::string_view shown);
    // Lays a data line's bytes into the image and keeps the extent; refuses a line past the image.
    void Lay(const hex_dump::DecodedLine& line);

    std::span<std::uint8_t, kMemoryImageSize> image_;
    LineObserver* observer_ = nullptr;
    std::int64_t extent_ = 0;
    std::uint64_t lines_ = 0;
    hex_dump::LinePieces pieces_;
};

}  // namespace binquelm
