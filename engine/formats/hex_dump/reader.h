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

// Lays hex dump lines into the image. A line is sifted down to its hexadecimal digits (either
// case) and colons; the digits before the first colon are the address, the next 32 sifted
// characters sixteen bytes. Nothing else of the line matters, so any text of the form
// "address: bytes" reads, and no line is ever malformed. Bytes below address 0 are dropped;
// a line reaching past the image is refused.
//
// A line is taken piece by piece (Take, then FinishLine) and sifted as it comes, so that a line
// of any length costs no memory: only the last eight address digits count, as addresses wrap at
// 32 bits, and the sifting stops after the 32 characters of the bytes. Under an observer the line
// is taken whole: its first LineObserver::kShownChars characters are kept to show the observer,
// and what follows goes to the observer's LineRest as it comes. There the common line, the dump
// writer's own, comes in one piece: it is read at once, and told to the observer as such unless
// more of the line follows.
class HexDumpReader final : public LineSink {
  public:
    // Fills the whole image with 0xFF.
    explicit HexDumpReader(std::span<std::uint8_t, kMemoryImageSize> image);

    // From now on tells observer (none: nullptr) of every line read; set between lines.
    void Watch(LineObserver* observer) { observer_ = observer; }

    // Reads one line (without its line end). Throws ConversionError for a line reaching past the
    // image.
    void ReadLine(std::string_view line) {
        Take(line);
        FinishLine();
    }

    // The same for a line handed over in pieces: Take each piece, then FinishLine.
    bool Take(std::string_view piece) override;
    void FinishLine();

    std::uint64_t lines() const { return lines_; }
    // The highest address + 16 of the lines that carried an address; 0 before any. The output is
    // exactly this long.
    std::size_t extent() const { return static_cast<std::size_t>(extent_); }

  private:
    static constexpr std::size_t kSiftedChars = 2 * hex_dump::kLineBytes;
    // Where the line being read is: before the first colon, in the bytes' characters, past them,
    // or past them with the bytes decoded already.
    enum class Part { kAddress, kBytes, kRest, kDecoded };

    bool Sift(std::string_view piece);
    bool TakeWriterLayout(const char* from, const char* to);
    // The line's first piece, if it is the dump writer's line whole and shorter than what is shown.
    bool TakeWriterLine(std::string_view piece);
    bool SiftBytes(const char* from, const char* to);
    // Leaves the line's state for the next line's start.
    void StartLine();
    void DecodeSifted(std::size_t count);
    // Tells the observer what the line just finished was read as.
    void Tell(ParsedLine::As as, std::string_view shown, bool has_colon, bool pairs_read = false,
              std::int32_t address = 0, bool writer_line = false);
    // Keeps the line's start for the observer; returns whether the observer wants more of it.
    bool KeepShown(std::string_view piece);
    // The line goes on past its kept start. Out of line, as few lines are long (callgrind of
    // check: bench/NOTES.md).
    [[gnu::noinline]] bool TakePastShown(std::string_view piece, bool starts);

    std::span<std::uint8_t, kMemoryImageSize> image_;
    LineObserver* observer_ = nullptr;
    std::int64_t extent_ = 0;
    std::uint64_t lines_ = 0;

    // The line being read.
    Part part_ = Part::kAddress;
    std::uint32_t address_bits_ = 0;  // wraps at 32 bits like HexToInt
    bool has_address_ = false;
    std::size_t sifted_count_ = 0;
    std::array<std::int8_t, kSiftedChars> sifted_{};  // digit values; -1 for a colon
    std::array<std::uint8_t, hex_dump::kLineBytes> bytes_{};
    bool sift_wants_ = true;
    bool writer_line_ = false;  // taken whole by TakeWriterLine, in one piece so far
    // What the observer is shown of the line being read, and whether its LineRest wants more.
    std::array<char, LineObserver::kShownChars> shown_;
    std::size_t shown_size_ = 0;
    LineSink* rest_ = nullptr;
    bool rest_wants_ = false;
};

}  // namespace binquelm
