#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "formats/quelm_hex/layout.h"
#include "image/memory_image.h"

namespace binquelm {

// Lays Quelm hex records into the image by fixed character positions, as forgiving as the files
// in the field need: the colon, the record type and the checksum are never looked at, a field cut
// short by the line's end reads as the digits that are there, and no line is ever malformed.
// Lower-case digits read like upper-case ones. Data outside the image is refused.
class QuelmHexReader {
  public:
    // The output is padded to the first of these that exceeds the extent (or is the image).
    static constexpr std::size_t kStandardSizes[] = {0x80000, 0x100000, kMemoryImageSize};

    static constexpr std::string_view kSkippedCount = "00";  // the end-of-file record, among others
    // No character after the data of a record of the largest count is ever looked at.
    static constexpr std::size_t kCharsRead =
        quelm_hex::kDataAt + quelm_hex::kByteChars * quelm_hex::kMaxRecordBytes;
    static_assert(kCharsRead >= quelm_hex::kSegmentAt + quelm_hex::kSegmentChars);

    // Told what the read makes of each line, for a check of the text; a conversion needs none.
    // Exactly one call a line, except for a line refused for data outside the image.
    class Observer {
      public:
        virtual ~Observer() = default;
        // An extended linear address record set the segment.
        virtual void OnSegment(std::uint64_t line_number, std::string_view line,
                               std::int32_t segment) = 0;
        // The line stored nothing and left the extent alone: its count field reads "00", or
        // the count is above 16.
        virtual void OnSkipped(std::uint64_t line_number, std::string_view line,
                               std::int32_t count) = 0;
        // The line was read as a record of count bytes at address (nothing stored for a count
        // of 0 or below).
        virtual void OnRecord(std::uint64_t line_number, std::string_view line, std::int32_t count,
                              std::int64_t address) = 0;
    };

    // Fills the whole image with 0xFF.
    explicit QuelmHexReader(std::span<std::uint8_t, kMemoryImageSize> image);

    // From now on tells observer (none: nullptr) of every line read.
    void Watch(Observer* observer) { observer_ = observer; }

    // Reads one line (without its line end), of which only the first kCharsRead characters
    // matter. Throws ConversionError for data outside the image.
    void ReadLine(std::string_view line) {
        // Two copies of the same reading: the one without an observer makes no calls, which
        // keeps registers free for the line (callgrind of quelm-to-bin: bench/NOTES.md).
        if (observer_ != nullptr) [[unlikely]] {
            ReadObserved(line);
        } else {
            ReadPlain(line);
        }
    }

    std::uint64_t lines() const { return lines_; }
    // The largest address + count of the lines read as data; 0 before any.
    std::int64_t extent() const { return extent_; }
    // How many leading image bytes make the output: the extent padded to a standard size.
    std::size_t OutputLength() const;

  private:
    template <bool kObserved>
    void Read(std::string_view line);
    void ReadPlain(std::string_view line);
    void ReadObserved(std::string_view line);

    std::span<std::uint8_t, kMemoryImageSize> image_;
    Observer* observer_ = nullptr;
    std::int32_t segment_ = 0;  // current 64 KiB block, from the last extended address record
    std::int64_t extent_ = 0;
    std::uint64_t lines_ = 0;
};

}  // namespace binquelm
