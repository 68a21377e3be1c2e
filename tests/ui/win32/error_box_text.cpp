// error_box_text TITLE [SECONDS]: waits for a message box titled TITLE, prints its text (UTF-8)
// on standard output, and presses its OK. Exits 1 when none appears in time. The end-to-end test
// reads the window program's error box with it, which xdotool cannot.

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "utf16.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: error_box_text TITLE [SECONDS]\n");
        return 2;
    }
    std::wstring title;
    binquelm::Utf8ToUtf16(argv[1], title);
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 30;
    constexpr int kPollMilliseconds = 50;
    constexpr int kMessageBoxTextId = 0xFFFF;
    for (int waited = 0; waited < seconds * 1000; waited += kPollMilliseconds) {
        HWND box = ::FindWindowW(L"#32770", title.c_str());
        if (box != nullptr && ::IsWindowVisible(box) && ::GetDlgItem(box, IDOK) != nullptr) {
            wchar_t text[1024] = {};
            ::GetDlgItemTextW(box, kMessageBoxTextId, text, 1024);
            std::string utf8;
            binquelm::Utf16ToUtf8(text, utf8);
            std::printf("%s\n", utf8.c_str());
            std::fflush(stdout);
            ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            return 0;
        }
        ::Sleep(kPollMilliseconds);
    }
    std::fprintf(stderr, "error_box_text: no message box titled %s within %d s\n", argv[1],
                 seconds);
    return 1;
}
