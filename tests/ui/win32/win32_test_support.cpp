// The user's actions of the shared window tests, done on Win32 by the messages a click or a key
// sends.

#include "forms_test.h"
#include "vcl/win32/native.h"
#include "vcl/win32/win32_internal.h"

namespace binquelm::testing {

void ClickItem(vcl::TRadioGroup& group, int index) {
    ::SendMessageW(vcl::win32::RadioItemHandle(group, index), BM_CLICK, 0, 0);
}

void ClickButton(vcl::TButton& button) {
    ::SendMessageW(vcl::win32::HandleOf(button), BM_CLICK, 0, 0);
}

void ClickButton(vcl::TSpeedButton& button) {
    // Down and up over the button, as the mouse does.
    HWND window = vcl::win32::HandleOf(button);
    ::SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    ::SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
}

void ShowAndActivate(vcl::TForm& form) {
    form.Show();
    ::SetForegroundWindow(vcl::win32::HandleOf(form));
    ::SetActiveWindow(vcl::win32::HandleOf(form));
    vcl::Application->ProcessMessages();
    EXPECT_EQ(::GetActiveWindow(), vcl::win32::HandleOf(form));
}

bool ItemShownChecked(const vcl::TRadioGroup& group, int index) {
    return ::SendMessageW(vcl::win32::RadioItemHandle(group, index), BM_GETCHECK, 0, 0) ==
           BST_CHECKED;
}

namespace {

// A key as the event loop hands it to the form, with Ctrl held down when asked.
void PressKey(HWND focus, WPARAM key, bool control) {
    ::SetFocus(focus);
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    const BYTE control_before = keys[VK_CONTROL];
    keys[VK_CONTROL] = control ? 0x80 : 0;
    ::SetKeyboardState(keys);
    MSG message{focus, WM_KEYDOWN, key, 0, 0, {}};
    if (!vcl::win32::HandleFormKey(message)) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    keys[VK_CONTROL] = control_before;
    ::SetKeyboardState(keys);
}

}  // namespace

void PressEscape(vcl::TControl& control) {
    PressKey(vcl::win32::HandleOf(control), VK_ESCAPE, false);
}

void PressCtrlA(vcl::TEdit& edit) {
    PressKey(vcl::win32::HandleOf(edit), 'A', true);
}

std::string SelectedText(const vcl::TEdit& edit) {
    DWORD start = 0;
    DWORD end = 0;
    ::SendMessageW(vcl::win32::HandleOf(edit), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                   reinterpret_cast<LPARAM>(&end));
    const std::wstring text = vcl::win32::WindowText(vcl::win32::HandleOf(edit));
    return vcl::win32::Utf8(text.substr(start, end - start));
}

}  // namespace binquelm::testing
