// The question box on Win32: the system's message box. A Yes/No box of the system's ignores
// Escape and greys its close button (under Wine both answer Cancel, a button it does not have);
// here both answer No, as on every backend.

#include <windows.h>

#include <cwchar>

#include "../application.h"
#include "../platform.h"
#include "native.h"

namespace vcl {

namespace {

constexpr const wchar_t* kDialogClass = L"#32770";

// The Yes/No box being shown on this thread: the hook that waits for its window, and the window
// procedure it had.
thread_local HHOOK creation_hook = nullptr;
thread_local WNDPROC box_procedure = nullptr;

void Unhook() {
    if (creation_hook != nullptr) ::UnhookWindowsHookEx(creation_hook);
    creation_hook = nullptr;
}

LRESULT CALLBACK YesNoBoxProcedure(HWND box, UINT message, WPARAM w, LPARAM l) {
    // Escape and the dialog manager's answer to closing the box arrive as Cancel.
    if ((message == WM_COMMAND && LOWORD(w) == IDCANCEL) || message == WM_CLOSE) {
        return ::CallWindowProcW(box_procedure, box, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED),
                                 reinterpret_cast<LPARAM>(::GetDlgItem(box, IDNO)));
    }
    const LRESULT result = ::CallWindowProcW(box_procedure, box, message, w, l);
    if (message == WM_INITDIALOG)
        ::EnableMenuItem(::GetSystemMenu(box, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_ENABLED);
    return result;
}

// Takes over the first dialog window the thread creates, the box, before its first message.
LRESULT CALLBACK CatchTheBox(int code, WPARAM w, LPARAM l) {
    if (code == HCBT_CREATEWND) {
        HWND window = reinterpret_cast<HWND>(w);
        wchar_t name[8] = {};
        if (::GetClassNameW(window, name, 8) > 0 && std::wcscmp(name, kDialogClass) == 0) {
            box_procedure = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(
                window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&YesNoBoxProcedure)));
            Unhook();
        }
    }
    return ::CallNextHookEx(nullptr, code, w, l);
}

}  // namespace

namespace win32 {

UINT QuestionBoxStyle(TQuestionButtons buttons) {
    return MB_ICONQUESTION | MB_DEFBUTTON1 | MB_TASKMODAL |
           (buttons == TQuestionButtons::kYesNoCancel ? MB_YESNOCANCEL : MB_YESNO);
}

TAnswer AnswerOf(int result, TQuestionButtons buttons) {
    switch (result) {
        case IDYES:
            return TAnswer::kYes;
        case IDNO:
            return TAnswer::kNo;
        default:
            return EscapeAnswer(buttons);
    }
}

int RunQuestionMessageBox(const TApplication::QuestionBox& box) {
    if (box.buttons == TQuestionButtons::kYesNo) {
        creation_hook = ::SetWindowsHookExW(WH_CBT, &CatchTheBox, nullptr, ::GetCurrentThreadId());
    }
    const int result = ::MessageBoxW(::GetActiveWindow(), Wide(box.text).c_str(),
                                     Wide(box.title).c_str(), QuestionBoxStyle(box.buttons));
    Unhook();
    box_procedure = nullptr;
    return result;
}

}  // namespace win32

TAnswer platform::RunQuestionBox(const TApplication::QuestionBox& box) {
    return win32::AnswerOf(win32::RunQuestionMessageBox(box), box.buttons);
}

}  // namespace vcl
