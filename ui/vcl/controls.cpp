#include "controls.h"

namespace vcl {

TWinControl::~TWinControl() {
    // The controls go before the window they stand on, the last created first.
    while (!owned_.empty())
        owned_.pop_back();
}

}  // namespace vcl
