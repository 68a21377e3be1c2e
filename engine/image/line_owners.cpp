#include "image/line_owners.h"

#include <algorithm>
#include <limits>

namespace binquelm {

void LineOwners::Own(std::uint64_t line, std::int64_t first, std::int64_t count) {
    if (count <= 0 || first < 0) return;
    const auto from = static_cast<std::size_t>(first);
    const std::size_t end = from + static_cast<std::size_t>(count);
    if (end > lines_.size()) lines_.resize(end, 0);
    // Lines past 2^32 - 1 (texts of billions of lines) share the last number.
    const auto stamp = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(line, std::numeric_limits<std::uint32_t>::max()));
    std::fill(lines_.begin() + static_cast<std::ptrdiff_t>(from),
              lines_.begin() + static_cast<std::ptrdiff_t>(end), stamp);
}

std::vector<OwnedRange> LineOwners::Ranges(std::uint64_t origin) const {
    std::vector<OwnedRange> ranges;
    // The bytes of one line after another, joined while the lines count up and each but the last
    // holds as many bytes as the first, so that OwnersOf names the line of any byte.
    std::uint64_t last_piece = 0;
    for (std::size_t at = 0; at < lines_.size();) {
        const std::uint32_t line = lines_[at];
        std::size_t end = at + 1;
        while (end < lines_.size() && lines_[end] == line)
            ++end;
        if (line != 0) {
            const std::uint64_t first = origin + at, size = end - at;
            OwnedRange* run = ranges.empty() ? nullptr : &ranges.back();
            if (run != nullptr && run->range.last + 1 == first && line == run->last_owner + 1 &&
                last_piece == run->record_bytes && size <= run->record_bytes) {
                run->range.last = first + size - 1;
                run->last_owner = line;
            } else {
                ranges.push_back({{first, first + size - 1}, line, line, size});
            }
            last_piece = size;
        }
        at = end;
    }
    return ranges;
}

}  // namespace binquelm
