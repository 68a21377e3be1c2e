#include "pictures.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <array>
#include <string_view>

namespace {

// One character a pixel, in the 16 colours of the classic palette; '.' is transparent.
struct PaletteEntry {
    char key;
    QRgb colour;
};

constexpr PaletteEntry kPalette[] = {
    {'K', 0xFF000000}, {'m', 0xFF800000}, {'g', 0xFF008000}, {'o', 0xFF808000},
    {'n', 0xFF000080}, {'p', 0xFF800080}, {'t', 0xFF008080}, {'s', 0xFFC0C0C0},
    {'G', 0xFF808080}, {'R', 0xFFFF0000}, {'L', 0xFF00FF00}, {'Y', 0xFFFFFF00},
    {'B', 0xFF0000FF}, {'F', 0xFFFF00FF}, {'C', 0xFF00FFFF}, {'W', 0xFFFFFFFF},
};
constexpr QRgb kTransparent = 0x00000000;

constexpr QRgb ColourOf(char key) {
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
QImage ImageOf(const std::array<std::string_view, kSize>& rows) {
    QImage image(kSize, kSize, QImage::Format_ARGB32);
    for (std::size_t y = 0; y < kSize; ++y) {
        for (std::size_t x = 0; x < kSize; ++x) {
            image.setPixel(static_cast<int>(x), static_cast<int>(y), ColourOf(rows[y][x]));
        }
    }
    return image;
}

// The disabled form of a glyph, as classic buttons grey theirs: every dark pixel drawn as an
// etched line, a highlight offset one pixel down and right under a shadow; light pixels vanish.
QImage GreyedImage(const QImage& image) {
    constexpr int kLightestInk = 0xC0;  // silver and brighter count as paper, not ink
    constexpr QRgb kHighlight = 0xFFFFFFFF;
    constexpr QRgb kShadow = 0xFF808080;
    QImage greyed(image.size(), QImage::Format_ARGB32);
    greyed.fill(kTransparent);
    const auto is_ink = [&](int x, int y) {
        const QRgb pixel = image.pixel(x, y);
        return qAlpha(pixel) != 0 && qGray(pixel) < kLightestInk;
    };
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (is_ink(x, y) && x + 1 < image.width() && y + 1 < image.height()) {
                greyed.setPixel(x + 1, y + 1, kHighlight);
            }
        }
    }
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (is_ink(x, y)) greyed.setPixel(x, y, kShadow);
        }
    }
    return greyed;
}

QIcon GlyphIcon(const Glyph& rows) {
    const QImage image = ImageOf(rows);
    QIcon icon(QPixmap::fromImage(image));
    icon.addPixmap(QPixmap::fromImage(GreyedImage(image)), QIcon::Disabled);
    return icon;
}

}  // namespace

QIcon OpenFileGlyph() {
    return GlyphIcon(kOpenFile);
}

QIcon SaveFileGlyph() {
    return GlyphIcon(kSaveFile);
}

QIcon ApplicationIcon() {
    return QIcon(QPixmap::fromImage(ApplicationIconImage()));
}

QImage ApplicationIconImage() {
    return ImageOf(kApplication);
}
