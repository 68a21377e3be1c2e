#include "formats/load/record_file_end.h"

namespace binquelm {

bool RecordFileEnd::Admit(const RecordLine& line) {
    if (ended_at_ == 0) return true;
    if (line.padded && line.length == 0) {
        if (padding_line_ == 0) padding_line_ = line.number;
        return false;
    }
    if (!after_end_) {
        after_end_ = true;
        loader_.AddFault({line.number, FaultKind::kAfterEnd,
                          "a record after the " + end_record_ + " of line " +
                              std::to_string(ended_at_) +
                              ": two files joined into one, or one written over a longer one?"});
    }
    return true;
}

void RecordFileEnd::Ended(const RecordLine& line) {
    if (ended_at_ == 0) ended_at_ = line.number;
    if (line.padded && padding_line_ == 0) padding_line_ = line.number;
}

void RecordFileEnd::PaddingInside(const RecordLine& line) {
    loader_.AddFault({line.number, FaultKind::kNotHex,
                      CharText(line.padding_char) + " at column " +
                          std::to_string(line.length + 1) + " is not a hex digit"});
}

void RecordFileEnd::Finish(std::uint64_t last_line) {
    if (ended_at_ == 0 && last_line != 0) {
        loader_.AddFault({last_line, FaultKind::kNoEnd,
                          "the file ends here, without " + article_ + " " + end_record_ +
                              ": it may be cut short"});
    }
    if (padding_line_ != 0 && !after_end_) {
        loader_.AddFault({padding_line_, FaultKind::kPadding,
                          "what follows the " + end_record_ +
                              " is padding (NUL, 0xFF or blank bytes), which is not read",
                          true});
    }
    // Nothing to convert; a file whose records are all faulty says so with its faults.
    if (loader_.report().stored.empty() && !loader_.report().HasErrors())
        loader_.AddFault({0, FaultKind::kNoData, "the file holds no data"});
}

}  // namespace binquelm
