#pragma once

// Positions and sizes in the designed pixels (96 per inch).

namespace vcl {

struct TPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const TSize&, const TSize&) = default;
};

struct TBounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    TPoint TopLeft() const { return {left, top}; }
    TSize Size() const { return {width, height}; }
    friend bool operator==(const TBounds&, const TBounds&) = default;
};

// The outer top-left of a form of outer size `outer` centred over a window whose outer bounds are
// `owner`; a negative coordinate becomes 0.
TPoint CentredPosition(const TBounds& owner, const TSize& outer);

}  // namespace vcl
