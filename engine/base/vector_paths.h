#pragma once

#include <atomic>

namespace binquelm {

// The hot loops that take sixteen characters or bytes at a time with SSE2 (and the hex dump
// writer's SSSE3 byte shuffles) each have a plain twin that gives the same result, compiled in
// every build. The vector path runs wherever this build has SSE2 (every x86-64 build does), unless
// a test has asked for the plain twins, to hold each path to the other.

inline constexpr bool kSse2Build =
#if defined(__SSE2__)
    true;
#else
    false;
#endif

namespace vector_paths_detail {
inline std::atomic<int> plain_scopes{0};
}  // namespace vector_paths_detail

// Whether the hot loops take their vector paths. The writers ask once, when made; the readers'
// line routines at each line.
inline bool VectorPathsOn() {
    return kSse2Build && vector_paths_detail::plain_scopes.load(std::memory_order_relaxed) == 0;
}

// While one lives, the hot loops take their plain twins (for tests).
class PlainPathsScope {
  public:
    PlainPathsScope() { vector_paths_detail::plain_scopes.fetch_add(1); }
    ~PlainPathsScope() { vector_paths_detail::plain_scopes.fetch_sub(1); }
    PlainPathsScope(const PlainPathsScope&) = delete;
    PlainPathsScope& operator=(const PlainPathsScope&) = delete;
};

}  // namespace binquelm
