#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "findings/read_watch.h"
#include "findings/text_check.h"
#include "formats/hex_dump/line_shape.h"
#include "formats/hex_dump/reader.h"
#include "image/image_bounds.h"
#include "io/line_sink.h"
#include "kinds/sniffing.h"

namespace binquelm {

// Watches the hex dump reader line by line and lists, in the watch's findings, every place where
// its forgiving read differs from the line as written: lines skipped (no colon, or no digit
// before it), lines whose byte column holds fewer or more than sixteen bytes (the read takes
// sixteen all the same), addresses read from text that is not a number, bytes dropped below
// address 0, and bytes stored twice.
//
// A line longer than the reader shows (LineObserver::kShownChars) is judged as it comes
// (DumpLineShape), so that it is judged whole too.
class HexDumpCheck final : public TextCheck {
  public:
    explicit HexDumpCheck(ReadWatch& watch);

    LineSink& LineRest(std::string_view start) override;
    void OnLine(const ParsedLine& line) override;

  private:
    // Takes the rest of a long line into shape_ while it can change what is known.
    class Rest final : public LineSink {
      public:
        explicit Rest(DumpLineShape& shape) : shape_(shape) {}
        void Start(bool wants) { wants_ = wants; }
        bool Take(std::string_view piece) override {
            if (wants_) wants_ = shape_.Take(piece);
            return wants_;
        }

      private:
        DumpLineShape& shape_;
        bool wants_ = false;
    };

    void OnSkipped(const ParsedLine& line);
    void OnStored(const ParsedLine& line);
    // What a stored line other than the dump writer's own within the image is found to be.
    [[gnu::noinline]] void JudgeStored(const ParsedLine& line);
    // The shape of the whole line, once it has ended; a long one (the whole shown start) has
    // been taken into shape_ as it came.
    const DumpLineShape& Shape(std::string_view shown);

    DumpLineShape shape_;
    Rest rest_{shape_};
};

}  // namespace binquelm
