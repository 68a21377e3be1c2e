#include "geometry.h"

#include <algorithm>

namespace vcl {

TPoint CentredPosition(const TBounds& owner, const TSize& outer) {
    const int left = owner.left + (owner.width - outer.width) / 2;
    const int top = owner.top + (owner.height - outer.height) / 2;
    return {std::max(left, 0), std::max(top, 0)};
}

}  // namespace vcl
