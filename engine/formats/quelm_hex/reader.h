#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "findings/line_observer.h"
#include "formats/quelm_hex/layout.h"
#include "image/memory_image.h"

namespace binquelm {

// Lays Quelm hex records into the image by fixed character positions, as forgiving as the files
// in the field need: the colon, the record type and the checksum are never looked at, a field cut
// short by the line's end reads as the digits that are there, and no line is ever malformed.
// Lower-case digits read like upper-case ones. Data outside the image is refused.
class QuelmHexReader {
  public:
    static constexpr std::string_view kSkippedCount = "00";  // the end-of-file record, among others
    // No character after the data of a record of the largest count is ever looked at.
    static constexpr std::size_t kCharsRead =
        quelm_hex::kDataAt + quelm_hex::kByteChars * quelm_hex::kMaxRecordBytes;
    static_assert(kCharsRead >= quelm_hex::kSegmentAt + quelm_hex::kSegmentChars);

    // Fills the whole image with 0xFF.
    explicit QuelmHexReader(std::span<std::uint8_t, kMemoryImageSize> image);

    // From now on tells observer (none: nullptr) of every line read.
    void Watch(LineObserver* observer) { observer_ = observer; }

    // Reads one line (without its line end), of which only the first kCharsRead characters
    // matter. Throws ConversionError for data outside the image.
    void ReadLine(std::string_view line);

    std::uint64_t lines() const { return lines_; }
    // The largest address + count of the lines read as data; 0 before any.
    std::int64_t extent() const { return extent_; }
    // How many leading image bytes make the output: the extent padded to the first standard size
    // that exceeds it (kStandardImageSizes), so that an image filling 512 KiB comes out as 1 MiB.
    std::size_t OutputLength() const;

  private:
    // Reads the line if it is a whole record of 16 data bytes within the image, the common line;
    // false, having read nothing, for any other. Inline in ReadLine: as a call it cost a frame a
    // line (callgrind of quelm-to-bin).
    [[gnu::always_inline]] inline bool ReadWholeRecord(std::string_view line);

    // Tells the observer, if any, what the line just read was read as. The value is a member,
    // so that the call ends the read without a frame of its own (callgrind of quelm-to-bin:
    // bench/NOTES.md).
    void Tell(ParsedLine::As as, std::string_view line, std::int32_t count = 0,
              std::int64_t address = 0, std::span<const std::uint8_t> stored = {},
              bool whole_record = false) {
        if (observer_ == nullptr) return;
        told_.number = lines_;
        told_.as = as;
        told_.text = line;
        told_.segment = segment_;
        told_.count = count;
        told_.address = address;
        told_.bytes = stored;
        told_.common_line = whole_record;
        observer_->OnLine(told_);
    }

    std::span<std::uint8_t, kMemoryImageSize> image_;
    LineObserver* observer_ = nullptr;
    std::int32_t segment_ = 0;  // current 64 KiB block, from the last extended address record
    std::int64_t extent_ = 0;
    std::uint64_t lines_ = 0;
    ParsedLine told_;
};

}  // namespace binquelm
