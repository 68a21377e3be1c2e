#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "check/findings.h"
#include "check/read_watch.h"
#include "check/sniffing.h"
#include "check/stored_bytes.h"
#include "image/image_bounds.h"

namespace binquelm {

// What the checks of both texts share: the watch they report to, the first lines saved to tell
// what the file is, the findings of bytes stored twice and of data outside the image, and the
// sniffing at the end that replaces every finding by one when the file is another kind of file.
class TextCheck {
  public:
    // The reader refused a line: the conversion stops there.
    void Refused(const DataOutsideImage& refusal);

  protected:
    explicit TextCheck(ReadWatch& watch) : watch_(watch) {}

    // Whether the saved start is still short of what sniffing judges by; KeepHead saves a line.
    bool HeadWanted() const { return head_.size() < kSniffBytes; }
    [[gnu::noinline]] void KeepHead(std::string_view line);
    void KeepForSniffing(std::string_view line) {
        // Inline, as the start is soon full (callgrind of check: bench/NOTES.md).
        if (HeadWanted()) [[unlikely]]
            KeepHead(line);
    }

    // Marks count bytes from first as stored by the line, finding those stored before.
    void MarkStored(std::uint64_t line_number, std::int64_t first, std::int64_t count) {
        // Inline up to what is found (callgrind of check: bench/NOTES.md).
        const StoredBytes::Overlap overlap = watch_.stored.Mark(first, count);
        if (overlap.count != 0) [[unlikely]]
            ReportOverlap(line_number, overlap.count, overlap.first, overlap.last);
    }

    // What the saved start seems to be, once the text has ended with findings, and whether that
    // is another kind of file than `own` (text of no kind is not).
    Sniff SniffHead() const { return SniffContent(head_); }
    static bool IsOtherKind(const Sniff& sniff, ContentKind own) {
        return sniff.kind != own && sniff.kind != ContentKind::kEmpty &&
               sniff.kind != ContentKind::kOtherText;
    }
    // Replaces every finding by one about the file: "seems to be <what><says>: converting it
    // stores N bytes and writes M bytes", then `tail`.
    void ReplaceByOtherKind(const Findings::Kind& kind, const Sniff& sniff, std::string_view says,
                            std::size_t output_length, std::string_view tail = {});

    ReadWatch& watch_;

  private:
    // The overlap in registers, so that the common line builds none in memory.
    [[gnu::noinline]] void ReportOverlap(std::uint64_t line_number, std::uint64_t count,
                                         std::int64_t first, std::int64_t last);

    std::string head_;  // the first lines, to tell what the file is
};

}  // namespace binquelm
