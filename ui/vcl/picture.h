#pragma once

#include <cstdint>
#include <vector>

namespace vcl {

// A small picture: width x height pixels, row by row from the top, each 0xAARRGGBB (alpha 0 is
// transparent).
struct TPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t At(int x, int y) const { return pixels[y * width + x]; }
};

// The disabled form of a glyph, as classic buttons grey theirs: every dark pixel drawn as an
// etched line, a highlight offset one pixel down and right under a shadow; light pixels vanish.
TPicture Greyed(const TPicture& picture);

}  // namespace vcl
