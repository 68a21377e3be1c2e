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

// Each window's procedure is replaced by one that counts its paints and calls the original.
struct PaintRecorder::Native {
    static inline Native* active = nullptr;  // one recorder at a time
    PaintRecorder* recorder = nullptr;
    vcl::TStatusLabel* label = nullptr;
    HWND label_window = nullptr;
    HWND form_window = nullptr;
    WNDPROC label_proc = nullptr;
    WNDPROC form_proc = nullptr;

    static LRESULT CALLBACK LabelProc(HWND window, UINT message, WPARAM w, LPARAM l) {
        if (message == WM_PAINT) active->recorder->label_paints.push_back(active->label->Caption());
        return ::CallWindowProcW(active->label_proc, window, message, w, l);
    }
    static LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM w, LPARAM l) {
        if (message == WM_PAINT) ++active->recorder->window_paints;
        return ::CallWindowProcW(active->form_proc, window, message, w, l);
    }
    static WNDPROC Replace(HWND window, WNDPROC proc) {
        return reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc)));
    }
};

PaintRecorder::PaintRecorder(vcl::TForm& window, vcl::TStatusLabel& label)
    : native_(std::make_unique<Native>()) {
    native_->recorder = this;
    native_->label = &label;
    native_->label_window = vcl::win32::HandleOf(label);
    native_->form_window = vcl::win32::HandleOf(window);
    Native::active = native_.get();
    native_->label_proc = Native::Replace(native_->label_window, Native::LabelProc);
    native_->form_proc = Native::Replace(native_->form_window, Native::FormProc);
}

PaintRecorder::~PaintRecorder() {
    Native::Replace(native_->label_window, native_->label_proc);
    Native::Replace(native_->form_window, native_->form_proc);
    Native::active = nullptr;
}

}  // namespace binquelm::testing
