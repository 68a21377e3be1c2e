/*
 * Puts its own window procedure in front of an edit control's, so that a dropped file's name
 * replaces the text, while other messages go on to the procedure it had before.
 */
#include "file_name_edit.h"

#include <shellapi.h>

#include <string>

namespace vcl::win32 {

namespace {

WNDPROC edit_proc = nullptr;

LRESULT CALLBACK FileNameEditProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_DROPFILES) {
        HDROP drop = reinterpret_cast<HDROP>(wparam);
        // Without a buffer the call returns the length, not counting the null, hence the extra
        // unit below. Only the first of several dropped files is used.
        const UINT length = ::DragQueryFileW(drop, 0, nullptr, 0);
        if (length > 0) {
            std::wstring name(length + 1, L'\0');
            ::DragQueryFileW(drop, 0, name.data(), length + 1);
            name.resize(length);
            ::SetWindowTextW(window, name.c_str());
        }
        ::DragFinish(drop);
        return 0;
    }
    return ::CallWindowProcW(edit_proc, window, message, wparam, lparam);
}

}  // namespace

// Call it once per edit: a second call would store FileNameEditProc itself as the procedure to
// pass messages on to.
void TakeDroppedFileNames(HWND edit) {
    edit_proc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FileNameEditProc)));
    ::DragAcceptFiles(edit, TRUE);
}

}  // namespace vcl::win32
