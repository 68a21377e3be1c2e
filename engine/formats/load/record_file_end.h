#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "formats/load/image_loader.h"
#include "formats/load/record_line.h"

namespace binquelm {

// How a file of records must end, the same for Intel HEX and S-records: with its end record, of
// which a file cut short has none, and then nothing but padding (NUL, 0xFF or blank bytes, as a
// sector or a flash read-back fills up after the text). Records after the end record are two
// files joined, or one written over a longer one: both are refused, since reading only the first
// would pass a wrong image, and reading on would take what no end record vouches for.
class RecordFileEnd {
  public:
    // end_record names it in the faults, after its article: "an", "end-of-file record (type 01)".
    RecordFileEnd(ImageLoader& loader, std::string_view article, std::string_view end_record)
        : loader_(loader), article_(article), end_record_(end_record) {}

    // Reads every line through read_record but the padding after the end record, then finishes.
    template <class ReadRecord>
    void ReadLines(RecordLineReader& lines, ReadRecord&& read_record) {
        RecordLine line;
        std::uint64_t last_line = 0;
        while (lines.Next(line)) {
            last_line = line.number;
            if (Admit(line)) read_record(line);
        }
        Finish(last_line);
    }

    // Before a line is read as a record: false for padding after the end record, which is only
    // noted. The first record after the end record is a fault; it is read as any other, so that
    // what it stores and its own faults are found too.
    bool Admit(const RecordLine& line);

    // The record just read was an end record.
    void Ended(const RecordLine& line);

    // A record line that padding ends, other than the end record's: the padding is no hex digit.
    void PaddingInside(const RecordLine& line);

    // At the end of the text, whose last line was last_line (0 for no line): a missing end record
    // is a fault, padding after it a warning, and a file that stores nothing a fault.
    void Finish(std::uint64_t last_line);

  private:
    ImageLoader& loader_;
    std::string article_;
    std::string end_record_;
    std::uint64_t ended_at_ = 0;      // the line of the end record
    bool after_end_ = false;          // a record followed it
    std::uint64_t padding_line_ = 0;  // the first line padding ends after it
};

}  // namespace binquelm
