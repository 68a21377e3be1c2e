#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "formats/load/record_line.h"
#include "fuzz_support.h"
#include "io/file_io.h"

#include "formats/load/load_report.h"
#include "image/memory_image.h"

namespace binquelm::fuzz {

// The bases the strict readers' fuzzers try: none, and a microcontroller's flash.
inline std::uint64_t FuzzBase(std::size_t size) {
    return size % 2 == 0 ? 0 : 0x08000000;
}

// What must hold whatever a strict reader was given: nothing stored at or past the extent it
// reports, and the extent inside the image (AddressSanitizer watches the image's own bounds).
inline void CheckLoad(const LoadReport& report) {
    if (report.extent > kMemoryImageSize) std::abort();
    if (report.extent > 0 && report.ranges.empty()) std::abort();
    static const std::vector<std::uint8_t> erased(kMemoryImageSize, 0xFF);
    const auto image = MemoryImage();
    const auto extent = static_cast<std::size_t>(report.extent);
    if (std::memcmp(image.data() + extent, erased.data(), kMemoryImageSize - extent) != 0) {
        std::abort();
    }
}

// A text reader given any bytes: CheckLoad's checks; then, where the text allows, the same text
// with blanks after every line, more than the readers keep of a line, must read alike, a line
// scanned in pieces as the same line held whole. Texts with CRs or Ctrl-Z, whose line ends are
// read apart, and texts of many lines, which would make each run slow, get the first check only.
template <typename ReadText>
void CheckTextLoad(const std::uint8_t* data, std::size_t size, ReadText read) {
    const auto read_image = [&](std::string_view content, std::vector<std::uint8_t>& image) {
        MemoryFile file(reinterpret_cast<const std::uint8_t*>(content.data()), content.size());
        TextInputFile input(file.path());
        LoadReport report = read(input, FuzzBase(size), MemoryImage());
        CheckLoad(report);  // so that the image past the extent need not be compared
        const auto stored = MemoryImage().first(static_cast<std::size_t>(report.extent));
        image.assign(stored.begin(), stored.end());
        return report;
    };
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::uint8_t> held_image, scanned_image;
    const LoadReport held = read_image(text, held_image);
    if (text.find_first_of("\r\x1A") != std::string_view::npos) return;
    if (std::count(text.begin(), text.end(), '\n') > 256) return;
    std::string widened;
    for (std::size_t from = 0; from < text.size();) {
        const std::size_t end = std::min(text.find('\n', from), text.size());
        widened.append(text.substr(from, end - from)).append(RecordLineReader::kKeptChars, ' ');
        if (end < text.size()) widened += '\n';
        from = end + 1;
    }
    const LoadReport scanned = read_image(widened, scanned_image);
    if (held_image != scanned_image || held.extent != scanned.extent ||
        held.data_bytes != scanned.data_bytes || held.faults.size() != scanned.faults.size() ||
        held.ranges.size() != scanned.ranges.size() || held.start_text != scanned.start_text ||
        held.header != scanned.header) {
        std::abort();
    }
    for (std::size_t i = 0; i < held.faults.size(); ++i) {
        const LoadFault &a = held.faults[i], &b = scanned.faults[i];
        if (a.line != b.line || a.kind != b.kind || a.text != b.text || a.warning != b.warning)
            std::abort();
    }
}

}  // namespace binquelm::fuzz
