// error_box_text TITLE [SECONDS [BUTTON]]: waits for a message box titled TITLE that has BUTTON
// (ok, yes, no or cancel; ok when not given), prints its text (UTF-8) on standard output, and
// presses that button. Exits 1 when none appears in time. The end-to-end test reads the window
// program's error, warning and question boxes with it, which xdotool cannot.

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "utf16.h"

namespace {

// The control id of a button named on the command line; 0 for none.
int ButtonId(const char* name) {
    const struct {
        const char* name;
        int id;
    } kButtons[] = {{"ok", IDOK}, {"yes", IDYES}, {"no", IDNO}, {"cancel", IDCANCEL}};
    for (const auto& button : kButtons)
        if (std::strcmp(name, button.name) == 0) return button.id;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const int button = ButtonId(argc > 3 ? argv[3] : "ok");
    if (argc < 2 || button == 0) {
        std::fprintf(stderr, "usage: error_box_text TITLE [SECONDS [ok|yes|no|cancel]]\n");
        return 2;
    }
    std::wstring title;
    binquelm::Utf8ToUtf16(argv[1], title);
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 30;
    constexpr int kPollMilliseconds = 50;
    constexpr int kMessageBoxTextId = 0xFFFF;
    for (int waited = 0; waited < seconds * 1000; waited += kPollMilliseconds) {
        HWND box = ::FindWindowW(L"#32770", title.c_str());
        if (box != nullptr && ::IsWindowVisible(box) && ::GetDlgItem(box, button) != nullptr) {
            wchar_t text[4096] = {};
            ::GetDlgItemTextW(box, kMessageBoxTextId, text, 4096);
            std::string utf8;
            binquelm::Utf16ToUtf8(text, utf8);
            std::printf("%s\n", utf8.c_str());
            std::fflush(stdout);
            ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
            // The next box asked for is another one: this one is gone first.
            for (int wait = 0; wait < 200 && ::IsWindow(box); ++wait)
                ::Sleep(kPollMilliseconds / 5);
            return 0;
        }
        ::Sleep(kPollMilliseconds);
    }
    std::fprintf(stderr, "error_box_text: no message box titled %s within %d s\n", argv[1],
                 seconds);
    return 1;
}
