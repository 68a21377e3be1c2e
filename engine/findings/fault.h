#pragma once

#include <cstdint>
#include <string>

namespace binquelm {

// One fault of the file. `line` is the text line (1-based), or 0 for an ELF, whose faults name
// the field instead. `text` is the whole sentence after "FILE: line N: " (or "FILE: "), e.g.
// "the checksum is 3C; the right one is 3D". `kind` groups faults of the same sort for check's
// "first five of each kind".
struct LoadFault {
    std::uint64_t line = 0;
    std::string kind;
    std::string text;
    bool warning = false;  // reported, but the file still converts

    // "line 12: TEXT", or TEXT alone for line 0.
    std::string Framed() const {
        return line == 0 ? text : "line " + std::to_string(line) + ": " + text;
    }
};

}  // namespace binquelm
