#pragma once

#include <cstdint>
#include <vector>

#include "image/owned_range.h"

namespace binquelm {

// Which line of a text stored each byte of the 2 MiB image, as the forgiving readers of Quelm hex
// and hex dumps store them: a later line's byte replaces an earlier one's. Kept only when asked
// for (the merge's map names the lines of its inputs), at 4 bytes a byte of the image reached.
class LineOwners {
  public:
    // count bytes from offset first, all within the image, stored by the line (1-based).
    void Own(std::uint64_t line, std::int64_t first, std::int64_t count);

    // The ranges of bytes some line stored, ascending, each with its lines, at origin + offset.
    std::vector<OwnedRange> Ranges(std::uint64_t origin) const;

  private:
    std::vector<std::uint32_t> lines_;  // a line a byte; 0 where none stored it
};

}  // namespace binquelm
