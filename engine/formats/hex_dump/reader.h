#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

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
// 32 bits, and the sifting stops after the 32 characters of the bytes.
class HexDumpReader final : public LineSink {
  public:
    // Told what the read makes of each line, for a check of the text; a conversion needs none.
    // One call a line at FinishLine, except for a line refused for reaching past the image.
    class Observer {
      public:
        virtual ~Observer() = default;
        // The line stored nothing: it has no colon, or no digit before its first colon.
        virtual void OnSkipped(std::uint64_t line_number, bool has_colon) = 0;
        // The line's sixteen bytes were laid at address; those below offset 0 were dropped.
        // pairs_read: they were read in the dump writer's layout, from sixteen digit pairs
        // starting two characters after the first colon, three characters apart.
        virtual void OnStored(std::uint64_t line_number, std::int32_t address,
                              std::span<const std::uint8_t, hex_dump::kLineBytes> bytes,
                              bool pairs_read) = 0;
    };

    // Fills the whole image with 0xFF.
    explicit HexDumpReader(std::span<std::uint8_t, kMemoryImageSize> image);

    // From now on tells observer (none: nullptr) of every line read.
    void Watch(Observer* observer) { observer_ = observer; }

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

    bool TakeWriterLayout(const char* from, const char* to);
    bool SiftBytes(const char* from, const char* to);
    void DecodeSifted(std::size_t count);
    template <bool kObserved>
    void Finish();
    void FinishObserved();

    std::span<std::uint8_t, kMemoryImageSize> image_;
    Observer* observer_ = nullptr;
    std::int64_t extent_ = 0;
    std::uint64_t lines_ = 0;

    // The line being read.
    Part part_ = Part::kAddress;
    std::uint32_t address_bits_ = 0;  // wraps at 32 bits like HexToInt
    bool has_address_ = false;
    std::size_t sifted_count_ = 0;
    std::array<std::int8_t, kSiftedChars> sifted_{};  // digit values; -1 for a colon
    std::array<std::uint8_t, hex_dump::kLineBytes> bytes_{};
};

}  // namespace binquelm
