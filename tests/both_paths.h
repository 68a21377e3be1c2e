#pragma once

#include <gtest/gtest.h>

#include "base/vector_paths.h"

namespace binquelm::testing {

// Runs body on the hot loops' vector paths and again on their plain twins (PlainPathsScope), each
// run named in its failures. A build without SSE2 runs the plain twins both times.
template <typename Body>
void OnBothPaths(Body&& body) {
    {
        SCOPED_TRACE(kSse2Build ? "on the vector paths" : "on the plain twins (no SSE2)");
        body();
    }
    {
        PlainPathsScope plain;
        SCOPED_TRACE("on the plain twins");
        body();
    }
}

}  // namespace binquelm::testing
