// window_rect TITLE [SECONDS]: waits for a visible top-level window titled TITLE and prints where
// it is on the screen, frame and all: "LEFT TOP WIDTH HEIGHT". Exits 1 when none appears in time.
// docs/screenshots/take-screenshots crops a message box out of Wine's desktop with it.

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "utf16.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: window_rect TITLE [SECONDS]\n");
        return 2;
    }
    std::wstring title;
    binquelm::Utf8ToUtf16(argv[1], title);
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 30;
    constexpr int kPollMilliseconds = 50;
    for (int waited = 0; waited < seconds * 1000; waited += kPollMilliseconds) {
        HWND window = ::FindWindowW(nullptr, title.c_str());
        RECT bounds;
        if (window != nullptr && ::IsWindowVisible(window) && ::GetWindowRect(window, &bounds)) {
            std::printf("%ld %ld %ld %ld\n", bounds.left, bounds.top, bounds.right - bounds.left,
                        bounds.bottom - bounds.top);
            return 0;
        }
        ::Sleep(kPollMilliseconds);
    }
    std::fprintf(stderr, "window_rect: no window titled %s within %d s\n", argv[1], seconds);
    return 1;
}
