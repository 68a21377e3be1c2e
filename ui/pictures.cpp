#include "pictures.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace {

// One character a pixel, in the 16 colours of the classic palette; '.' is transparent.
struct PaletteEntry {
    char key;
    std::uint32_t colour;
};

constexpr PaletteEntry kPalette[] = {
    {'K', 0xFF000000}, {'m', 0xFF800000}, {'g', 0xFF008000}, {'o', 0xFF808000},
    {'n', 0xFF000080}, {'p', 0xFF800080}, {'t', 0xFF008080}, {'s', 0xFFC0C0C0},
    {'G', 0xFF808080}, {'R', 0xFFFF0000}, {'L', 0xFF00FF00}, {'Y', 0xFFFFFF00},
    {'B', 0xFF0000FF}, {'F', 0xFFFF00FF}, {'C', 0xFF00FFFF}, {'W', 0xFFFFFFFF},
};
constexpr std::uint32_t kTransparent = 0x00000000;

constexpr std::uint32_t ColourOf(char key) {
    for (const auto& entry : kPalette) {
        if (entry.key == key) return entry.colour;
    }
    return kTransparent;
}

constexpr int kGlyphSize = 16;
constexpr int kIconSize = 32;

using Glyph = std::array<std::string_view, kGlyphSize>;
using Icon = std::array<std::string_view, kIconSize>;

constexpr Glyph kOpenFile = {
    "...........o....",  //
    ".......o...Y...o",  //
    "........Y..Y..Y.",  //
    ".........Y.Y.Y..",  //
    "..........YYY...",  //
    "KKKKKKK.oYYWYYo.",  //
    "KWWWWWK...YYY...",  //
    "KWsssWWK.Y.Y.Y..",  //
    "KWWWWWWWKY.Y..Y.",  //
    "KWssssWWK..o...o",  //
    "KWWWWWWWK.......",  //
    "KWssssWWK.......",  //
    "KWWWWWWWK.......",  //
    "KWssssWWK.......",  //
    "KWWWWWWWK.......",  //
    "KKKKKKKKK.......",  //
};

constexpr Glyph kSaveFile = {
    "KKKKKK...RR.....",  //
    "KWWWWKK..RR.....",  //
    "KWssWWWK.RR.....",  //
    "KWWWWWWK.RR.....",  //
    "KWsssWWK.RR.....",  //
    "KWWWWWWKRRRRRR..",  //
    "KWsssWWK.RRRR...",  //
    "KKKKKKKK..RR....",  //
    "...nnnnnnnnnnnn.",  //
    "...nnsssssssKnn.",  //
    "...nnsssssssKnn.",  //
    "...nnnnnnnnnnnn.",  //
    "...nWWWWWWWWWWn.",  //
    "...nWGGGGGGGGWn.",  //
    "...nWWWWWWWWWWn.",  //
    "...nnnnnnnnnnnn.",  //
};

constexpr Icon kApplication = {
    "................................",  //
    "..............KKKKKKKKKKKKK.....",  //
    "..............KWWWWWWWWWWWKK....",  //
    "..............KWWWWWWWWWWWKWK...",  //
    "..............KWWWWWWWWWWWKWWK..",  //
    "..............KWWWWWWWWWWWKKKKK.",  //
    "..............KWnnWnnWnnWnnWWWK.",  //
    ".....RRRRRRR..KWWWWWWWWWWWWWWWK.",  //
    "......RRRRRR..KWnnWnnWnnWnnWnWK.",  //
    ".......RRRRR..KWWWWWWWWWWWWWWWK.",  //
    "......RRRRRR..KWnnWnnWWWWWWWWWK.",  //
    ".....RRRR.RR..KWWWWWWWWWWWWWWWK.",  //
    "....RRRR...R..KWnnWnnWnnWnnWWWK.",  //
    "...RRRR.......KWWWWWWWWWWWWWWWK.",  //
    "..RRRR........KWnnWnnWnnWWWWWWK.",  //
    ".RRRR.........KWWWWWWWWWWWWWWWK.",  //
    "..RR..........KWnnWnnWnnWnnWnWK.",  //
    "...s.s.s.s.s..KWWWWWWWWWWWWWWWK.",  //
    "..KKKKKKKKKKK.KWnnWnnWWWWWWWWWK.",  //
    "..KGGGGGGGGGK.KWWWWWWWWWWWWWWWK.",  //
    "ssKGWKKKKKKGKsKWnnWnnWnnWnnWWWK.",  //
    "..KGKKKKKKKGK.KWWWWWWWWWWWWWWWK.",  //
    "ssKGKKKKKKKGKsKWnnWnnWnnWWWWWWK.",  //
    "..KGKKKKKKKGK.KWWWWWWWWWWWWWWWK.",  //
    "ssKGKKKKKKKGKsKWnnWnnWnnWnnWnWK.",  //
    "..KGKKKKKKKGK.KWWWWWWWWWWWWWWWK.",  //
    "ssKGKKKKKKKGKsKKKKKKKKKKKKKKKKK.",  //
    "..KGGGGGGGGGK...................",  //
    "..KKKKKKKKKKK...................",  //
    "...s.s.s.s.s....................",  //
    "................................",  //
    "................................",  //
};

template <std::size_t kSize>
constexpr bool IsSquare(const std::array<std::string_view, kSize>& rows) {
    for (const std::string_view row : rows) {
        if (row.size() != kSize) return false;
    }
    return true;
}
static_assert(IsSquare(kOpenFile) && IsSquare(kSaveFile) && IsSquare(kApplication));

template <std::size_t kSize>
vcl::TPicture PictureOf(const std::array<std::string_view, kSize>& rows) {
    vcl::TPicture picture{kSize, kSize, {}};
    picture.pixels.reserve(kSize * kSize);
    for (const std::string_view row : rows) {
        for (const char key : row)
            picture.pixels.push_back(ColourOf(key));
    }
    return picture;
}

}  // namespace

vcl::TPicture OpenFileGlyph() {
    return PictureOf(kOpenFile);
}

vcl::TPicture SaveFileGlyph() {
    return PictureOf(kSaveFile);
}

vcl::TPicture ApplicationIcon() {
    return PictureOf(kApplication);
}
