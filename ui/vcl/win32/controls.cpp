// The controls on plain Win32 windows: STATIC, EDIT and BUTTON. The radio group, the file-name
// edit, the picture button and the status label have files of their own.

#include <windows.h>

#include <algorithm>

#include "../application.h"
#include "../controls.h"
#include "file_name_edit.h"
#include "native.h"
#include "win32_internal.h"

namespace vcl {

TControl::TControl() : native_(std::make_unique<Native>()) {}

// The items are windows of their own and are destroyed one by one. The font is shared by the
// form's controls, so only the form deletes it, after its window is gone.
TControl::~TControl() {
    for (HWND item : native_->items)
        ::DestroyWindow(item);
    if (native_->hwnd != nullptr) ::DestroyWindow(native_->hwnd);
    if (native_->form == this && native_->font != nullptr) ::DeleteObject(native_->font);
}

bool TControl::Visible() const {
    // Its own setting, as for a control on a hidden form.
    return (::GetWindowLongW(native_->hwnd, GWL_STYLE) & WS_VISIBLE) != 0;
}

void TControl::SetVisible(bool visible) {
    if (visible == Visible()) return;
    if (native_->form == this && visible) {
        // Runs before the window appears, and only on the change from hidden to visible, since an
        // unchanged state returned above.
        static_cast<TForm*>(this)->Showing();
    }
    ::ShowWindow(native_->hwnd, visible ? SW_SHOW : SW_HIDE);
    for (HWND item : native_->items)
        ::ShowWindow(item, visible ? SW_SHOW : SW_HIDE);
}

// A control answers with its designed bounds, relative to its parent and in 96 DPI pixels. A form
// answers with its outer frame in real screen pixels, so the two are not in the same units.
TBounds TControl::BoundsRect() const {
    if (native_->form != this) return native_->designed;
    RECT outer{};
    ::GetWindowRect(native_->hwnd, &outer);
    return {outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top};
}

bool TControl::Focused() const {
    return ::GetFocus() == native_->hwnd;
}

// On a hidden form the handle is only remembered, and the form's WM_ACTIVATE handling gives it the
// focus later.
void TControl::SetFocus() {
    TControl::Native& form = native_->form->native();
    form.focus = native_->hwnd;  // given the focus when the form is activated
    if (::IsWindowVisible(form.hwnd)) ::SetFocus(native_->hwnd);
}

TLabel::TLabel(TWinControl& parent, const TBounds& designed, std::string_view caption) {
    // Must be set before CreateChild, which ends in Layout, where the flag is read.
    native_->grows_to_caption = true;
    win32::CreateChild(*this, parent, L"STATIC", caption,
                       win32::kControlStyle | SS_LEFT | SS_NOPREFIX, 0, designed);
    parent.Adopt(this);
}

std::string TLabel::Caption() const {
    return win32::Utf8(win32::WindowText(native_->hwnd));
}

TEdit::TEdit(TWinControl& parent, const TBounds& bounds) {
    HWND edit = win32::CreateChild(*this, parent, L"EDIT", "",
                                   win32::kControlStyle | WS_TABSTOP | ES_AUTOHSCROLL,
                                   WS_EX_CLIENTEDGE, bounds);
    win32::TakeDroppedFileNames(edit);
    parent.Adopt(this);
}

std::string TEdit::Text() const {
    return win32::Utf8(win32::WindowText(native_->hwnd));
}

void TEdit::SetText(std::string_view text) {
    ::SetWindowTextW(native_->hwnd, win32::Wide(text).c_str());
}

TButton::TButton(TWinControl& parent, const TBounds& bounds, std::string_view caption) {
    win32::CreateChild(*this, parent, L"BUTTON", caption,
                       win32::kControlStyle | WS_TABSTOP | BS_PUSHBUTTON, 0, bounds);
    parent.Adopt(this);
}

std::string TButton::Caption() const {
    return win32::Utf8(win32::WindowText(native_->hwnd));
}

// Windows plays a press and release of the button and sends BN_CLICKED to the form, so OnClick
// runs by the same path as for the mouse, before this returns.
void TButton::Click() {
    ::SendMessageW(native_->hwnd, BM_CLICK, 0, 0);
}

TCheckBox::TCheckBox(TWinControl& parent, const TBounds& designed, std::string_view caption) {
    native_->grows_to_caption = true;
    win32::CreateChild(*this, parent, L"BUTTON", caption,
                       win32::kControlStyle | WS_TABSTOP | BS_AUTOCHECKBOX, 0, designed);
    parent.Adopt(this);
}

std::string TCheckBox::Caption() const {
    return win32::Utf8(win32::WindowText(native_->hwnd));
}

// BS_AUTOCHECKBOX lets Windows toggle the mark itself, so the state is asked of the window and no
// copy is kept here.
bool TCheckBox::Checked() const {
    return ::SendMessageW(native_->hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// BM_SETCHECK changes the mark without a BN_CLICKED, unlike a click by the user.
void TCheckBox::SetChecked(bool checked) {
    ::SendMessageW(native_->hwnd, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

// The box is only a drawn frame: controls placed in it become child windows of the form, with
// their origin shifted by CreateChild.
TGroupBox::TGroupBox(TWinControl& parent, const TBounds& bounds, std::string_view caption) {
    win32::CreateChild(*this, parent, L"BUTTON", caption, win32::kControlStyle | BS_GROUPBOX, 0,
                       bounds);
    parent.Adopt(this);
}

std::string TGroupBox::Caption() const {
    return win32::Utf8(win32::WindowText(native_->hwnd));
}

namespace win32 {

// Does a dialog's keyboard work for forms. True means the key is used up and the event loop must
// neither translate nor dispatch it; false lets the focused window have it.
bool HandleFormKey(const MSG& message) {
    if (message.message != WM_KEYDOWN) return false;
    HWND root = ::GetAncestor(message.hwnd, GA_ROOT);
    auto* form = dynamic_cast<TForm*>(root != nullptr ? ControlOf(root) : nullptr);
    if (form == nullptr || HandleOf(*form) != root) return false;
    HWND focused = ::GetFocus();
    switch (message.wParam) {
        case VK_TAB: {
            // A negative key state means the key is down. Ctrl+Tab is left to the focused window.
            if (::GetKeyState(VK_CONTROL) < 0) return false;
            const std::vector<HWND> stops = TabStops(*form);
            // With nowhere to go the key is still used up, so the focused window does not receive
            // it.
            if (stops.empty()) return true;
            const auto at = std::find(stops.begin(), stops.end(), focused);
            const bool back = ::GetKeyState(VK_SHIFT) < 0;
            const std::size_t count = stops.size();
            std::size_t next = 0;
            // When the focus is on no tab stop, Tab starts at the first stop and Shift+Tab at the
            // last.
            if (at == stops.end()) {
                next = back ? count - 1 : 0;
            } else {
                const std::size_t here = static_cast<std::size_t>(at - stops.begin());
                // Adding count before subtracting keeps the unsigned value from wrapping: with
                // three stops, going back from 0 gives (0 + 3 - 1) % 3 = 2.
                next = back ? (here + count - 1) % count : (here + 1) % count;
            }
            ::SetFocus(stops[next]);
            // Edit controls answer with DLGC_HASSETSEL; their whole text is selected on arrival by
            // Tab, as in a dialog, so typing replaces it.
            if (::SendMessageW(stops[next], WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
                ::SendMessageW(stops[next], EM_SETSEL, 0, -1);
            return true;
        }
        case VK_RETURN: {
            auto* button =
                dynamic_cast<TButton*>(focused != nullptr ? ControlOf(focused) : nullptr);
            // Enter presses only a focused button; anywhere else the key goes on to its window.
            if (button == nullptr) return false;
            button->Click();
            return true;
        }
        case VK_ESCAPE: {
            // Escape works wherever the focus is within the form, but only if the form has a
            // cancel button.
            TButton* cancel = form->CancelButton();
            if (cancel == nullptr) return false;
            cancel->Click();
            return true;
        }
        // Ctrl must be down and Alt up, because AltGr arrives as Ctrl with Alt and may be typing a
        // character.
        case 'A': {
            // The classic edit control has no Ctrl+A of its own.
            if (::GetKeyState(VK_CONTROL) >= 0 || ::GetKeyState(VK_MENU) < 0) return false;
            if (dynamic_cast<TEdit*>(focused != nullptr ? ControlOf(focused) : nullptr) == nullptr)
                return false;
            ::SendMessageW(focused, EM_SETSEL, 0, -1);
            return true;
        }
        case VK_UP:
        case VK_DOWN:
        case VK_LEFT:
        case VK_RIGHT: {
            auto* group =
                dynamic_cast<TRadioGroup*>(focused != nullptr ? ControlOf(focused) : nullptr);
            if (group == nullptr) return false;
            // The focused window is one of the group's items, not the group's own frame, so its
            // place in the list tells which item to leave.
            const std::vector<HWND>& items = group->native().items;
            const auto at = std::find(items.begin(), items.end(), focused);
            if (at == items.end()) return false;
            const std::size_t here = static_cast<std::size_t>(at - items.begin());
            const bool back = message.wParam == VK_UP || message.wParam == VK_LEFT;
            // Wraps at both ends: with three items, down from 2 goes to 0 and up from 0 goes to 2.
            // The item is clicked rather than set, so the choice passes through Clicked and
            // ItemChosen as with the mouse.
            const std::size_t next =
                back ? (here + items.size() - 1) % items.size() : (here + 1) % items.size();
            ::SendMessageW(items[next], BM_CLICK, 0, 0);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace win32
}  // namespace vcl
