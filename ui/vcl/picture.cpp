#include "picture.h"

namespace vcl {

namespace {

constexpr std::uint32_t kTransparent = 0x00000000;
constexpr std::uint32_t kHighlight = 0xFFFFFFFF;
constexpr std::uint32_t kShadow = 0xFF808080;
constexpr int kLightestInk = 0xC0;  // silver and brighter count as paper, not ink

int Gray(std::uint32_t pixel) {
    const int red = (pixel >> 16) & 0xFF;
    const int green = (pixel >> 8) & 0xFF;
    const int blue = pixel & 0xFF;
    return (red * 11 + green * 16 + blue * 5) / 32;
}

}  // namespace

TPicture Greyed(const TPicture& picture) {
    TPicture greyed{picture.width, picture.height,
                    std::vector<std::uint32_t>(picture.pixels.size(), kTransparent)};
    const auto is_ink = [&](int x, int y) {
        const std::uint32_t pixel = picture.At(x, y);
        return (pixel >> 24) != 0 && Gray(pixel) < kLightestInk;
    };
    for (int y = 0; y + 1 < picture.height; ++y) {
        for (int x = 0; x + 1 < picture.width; ++x) {
            if (is_ink(x, y)) greyed.pixels[(y + 1) * picture.width + x + 1] = kHighlight;
        }
    }
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (is_ink(x, y)) greyed.pixels[y * picture.width + x] = kShadow;
        }
    }
    return greyed;
}

}  // namespace vcl
