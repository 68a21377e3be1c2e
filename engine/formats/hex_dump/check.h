#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "check/read_watch.h"
#include "check/sniffing.h"
#include "check/text_check.h"
#include "formats/hex_dump/line_shape.h"
#include "formats/hex_dump/reader.h"
#include "image/image_bounds.h"
#include "io/line_sink.h"

namespace binquelm {

// Watches the hex dump reader line by line and lists, in the watch's findings, every place where
// its forgiving read differs from the line as written: lines skipped (no colon, or no digit
// before it), lines whose byte column holds fewer or more than sixteen bytes (the read takes
// sixteen all the same), addresses read from text that is not a number, bytes dropped below
// address 0, and bytes stored twice.
//
// The converter hands the text's lines to this check instead of to the reader; it passes each
// piece on to the reader and keeps the start of the line for itself, which is the whole of most
// lines. A longer line is judged as it comes (DumpLineShape), so that it is judged whole too.
class HexDumpCheck final : public HexDumpReader::Observer, public LineSink, public TextCheck {
  public:
    HexDumpCheck(ReadWatch& watch, HexDumpReader& reader);

    bool Take(std::string_view piece) override;
    void OnSkipped(std::uint64_t line_number, bool has_colon) override;
    void OnStored(std::uint64_t line_number, std::int32_t address,
                  std::span<const std::uint8_t, hex_dump::kLineBytes> bytes,
                  bool pairs_read) override;

    // The text has ended: if what was found says the file is not a hex dump at all, one finding
    // saying what it seems to be instead (text of no kind keeps its line findings).
    void Finish(std::size_t output_length);

  private:
    // Enough of a line for an address and a byte column of more than sixteen bytes.
    static constexpr std::size_t kKeptChars = 256;

    void EndLine() {
        if (HeadWanted()) [[unlikely]]
            KeepHead(Line());
        kept_size_ = 0;
        reader_wants_ = true;
    }
    std::string_view Line() const { return {kept_.data(), kept_size_}; }
    // Longer than what is kept of it: shape_ takes it as it comes.
    bool LongLine() const { return kept_size_ == kKeptChars; }
    // A line longer than what is kept of it is judged as it comes, from where the kept part
    // ends (starts: piece comes right after it). Out of line, as few lines are long (callgrind
    // of check: bench/NOTES.md).
    [[gnu::noinline]] bool TakePastKept(std::string_view piece, bool starts);
    // The shape of the whole line, once it has ended.
    const DumpLineShape& Shape();

    HexDumpReader& reader_;
    bool reader_wants_ = true;
    std::array<char, kKeptChars> kept_;  // the start of the line being read
    std::size_t kept_size_ = 0;
    bool shape_wants_ = false;
    DumpLineShape shape_;
};

}  // namespace binquelm
