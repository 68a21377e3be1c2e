#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "findings/findings.h"
#include "findings/line_observer.h"
#include "findings/read_watch.h"
#include "image/image_bounds.h"
#include "image/stored_bytes.h"
#include "kinds/sniffing.h"

namespace binquelm {

// What the checks of both texts share: the watch they report to, the first lines saved to tell
// what the file is, the findings of bytes stored twice and of data outside the image, and the end
// of the text, where sniffing replaces every finding by one when the file is another kind of file.
// Each check watches its reader as a LineObserver.
class TextCheck : public LineObserver {
  public:
    // The reader refused a line: the conversion stops there.
    void Refused(const DataOutsideImage& refusal);

    // The text has ended: what is missing at its end, and, if what was found says the file is
    // not of the check's kind at all, one finding saying what it seems to be instead.
    void Finish(std::size_t output_length);

  protected:
    // The kind of file a check reads, and what its one finding says when the file seems to be
    // another: "seems to be <what><says>: converting it stores N bytes and writes M bytes", then
    // `tail` when it stores none.
    struct OwnKind {
        ContentKind kind;
        const Findings::Kind& other;
        std::string_view says;
        std::string_view tail;
    };

    TextCheck(ReadWatch& watch, const OwnKind& own) : watch_(watch), own_(own) {}

    // What a check finds at the end of the text before sniffing, and, after it, about the start
    // of a file that seems to be of no other kind (its own, or text of no kind).
    virtual void FinishText() {}
    virtual void FinishOwnKind(const Sniff& sniff) { static_cast<void>(sniff); }

    void KeepForSniffing(std::string_view line) {
        // Inline, as the start is soon full (callgrind of check: bench/NOTES.md).
        if (head_.size() < kSniffBytes) [[unlikely]]
            KeepHead(line);
    }

    // Marks the bytes the line stored, finding those stored before: its bytes from its address,
    // but for those below address 0, which were dropped.
    void MarkStored(const ParsedLine& line) {
        const std::int64_t first = std::max<std::int64_t>(line.address, 0);
        const std::int64_t end = line.address + static_cast<std::int64_t>(line.bytes.size());
        if (end <= first) return;
        if (watch_.line_owners != nullptr) [[unlikely]]
            watch_.line_owners->Own(line.number, first, end - first);
        // Inline up to what is found (callgrind of check: bench/NOTES.md).
        const StoredBytes::Overlap overlap = watch_.stored.Mark(first, end - first);
        if (overlap.count != 0) [[unlikely]]
            ReportOverlap(line.number, overlap.count, overlap.first, overlap.last);
    }

    ReadWatch& watch_;

  private:
    [[gnu::noinline]] void KeepHead(std::string_view line);
    // The overlap in registers, so that the common line builds none in memory.
    [[gnu::noinline]] void ReportOverlap(std::uint64_t line_number, std::uint64_t count,
                                         std::int64_t first, std::int64_t last);

    const OwnKind own_;
    std::string head_;  // the first lines, to tell what the file is
};

}  // namespace binquelm
