// The user's actions of the shared window tests, done on Win32 by the messages a click sends.

#include "forms_test.h"
#include "vcl/win32/native.h"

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

}  // namespace binquelm::testing
