#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "findings/findings.h"
#include "image/line_owners.h"
#include "image/stored_bytes.h"
#include "io/io_error.h"

namespace binquelm {

// Set on a text-to-binary job by those who want to know what the forgiving read made of the
// text: the converter then checks the text during its one read, with its own reader, and keeps
// the findings and a map of the bytes stored here.
struct ReadWatch {
    enum class Output {
        kWrite,           // as without a watch
        kAfterCleanRead,  // created only once the whole text is read, and only if nothing is found
        kNone,            // never created: the read alone, for a check of the text
    };

    explicit ReadWatch(Output output = Output::kWrite, bool list_all = false)
        : output(output), findings(list_all) {}

    Output output;
    Findings findings;
    StoredBytes stored;
    std::size_t output_length = 0;  // how long the output is, or would be
    std::size_t extent = 0;         // one past the highest byte the text reaches in the image
    std::uint64_t lines = 0;        // lines read
    bool refused = false;           // the read stopped at data outside the image
    std::string refusal;            // why, as the conversion says it: "Line 2 puts a byte at ..."
    // A ":" text held a record the Quelm hex writer never writes but standard Intel HEX does:
    // types 02, 03 or 05, a count above 16, an extended linear address above 00FF. Such a file
    // is standard Intel HEX, which the forgiving read takes wrongly.
    bool standard_intel_hex = false;
    // Where given, told which line stored each byte.
    LineOwners* line_owners = nullptr;
};

// A text refused because its check found something (ReadWatch::Output::kAfterCleanRead); what()
// sums up the findings after the input's name.
class TextNotClean : public ConversionError {
  public:
    using ConversionError::ConversionError;
};

}  // namespace binquelm
