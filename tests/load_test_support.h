#pragma once

#include <span>
#include <string>
#include <vector>

#include "formats/load/readers.h"
#include "image/memory_image.h"
#include "io/file_io.h"
#include "test_support.h"

namespace binquelm::testing {

// Reads text as a file with one of the text readers, into MemoryImage().
template <typename Read>
LoadReport LoadText(Read read, const std::string& text, std::uint64_t base = 0) {
    TempDir dir;
    const std::string path = dir / "input";
    WriteFile(path, text);
    TextInputFile input(path);
    return read(input, base, MemoryImage());
}

// The faults as check would print them, after the file's name: "line 3: ...", "warning: ...".
inline std::vector<std::string> FaultLines(const LoadReport& report) {
    std::vector<std::string> lines;
    for (const LoadFault& fault : report.faults) {
        std::string line = fault.warning ? "warning: " : "";
        if (fault.line != 0) line += "line " + std::to_string(fault.line) + ": ";
        lines.push_back(line + fault.text);
    }
    return lines;
}

// The image's bytes from offset on.
inline Bytes ImageBytes(std::size_t offset, std::size_t count) {
    const auto image = MemoryImage();
    return Bytes(image.begin() + offset, image.begin() + offset + count);
}

inline std::vector<std::pair<std::uint64_t, std::uint64_t>> Ranges(const LoadReport& report) {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges;
    for (const LoadedRange& range : report.ranges)
        ranges.emplace_back(range.first, range.last);
    return ranges;
}

}  // namespace binquelm::testing
