// The radio group on Win32: a group box and auto radio buttons, each button a window of the form.

#include <windows.h>

#include "../controls.h"
#include "native.h"
#include "win32_internal.h"

namespace vcl {

TRadioGroup::TRadioGroup(TWinControl& parent, const TBounds& bounds, std::string_view caption,
                         const std::vector<std::string>& items)
    : items_(items) {
    // The frame first, then its buttons, each a window of the form so that their notifications
    // reach it; the first starts the group. The buttons are as wide as their captions, so that
    // a control laid over the group beside one (the main window's "Options") is not covered.
    HWND frame =
        win32::CreateChild(*this, parent, L"BUTTON", caption, win32::kControlStyle | BS_GROUPBOX, 0,
                           {bounds.left, bounds.top, bounds.width, bounds.height});
    HWND form = ::GetParent(frame);
    for (std::size_t index = 0; index < items.size(); ++index) {
        HWND item = ::CreateWindowExW(
            0, L"BUTTON", win32::Wide(items[index]).c_str(),
            WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | (index == 0 ? WS_GROUP : 0), 0, 0, 0, 0,
            form, nullptr, ::GetModuleHandleW(nullptr), nullptr);
        ::SetWindowLongPtrW(item, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        ::SetWindowPos(item, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        native_->items.push_back(item);
    }
    win32::Layout(*this);
    parent.Adopt(this);
}

std::string TRadioGroup::Caption() const {
    return win32::Utf8(win32::WindowText(native_->hwnd));
}

void TRadioGroup::CheckNatively(int index) {
    for (std::size_t item = 0; item < native_->items.size(); ++item) {
        ::SendMessageW(native_->items[item], BM_SETCHECK,
                       static_cast<int>(item) == index ? BST_CHECKED : BST_UNCHECKED, 0);
    }
}

void TRadioGroup::UpdateTabStop() {
    for (std::size_t item = 0; item < native_->items.size(); ++item) {
        const LONG style = ::GetWindowLongW(native_->items[item], GWL_STYLE);
        const bool stop = static_cast<int>(item) == item_index_;
        ::SetWindowLongW(native_->items[item], GWL_STYLE,
                         stop ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP));
    }
}

namespace win32 {

HWND RadioItemHandle(const TRadioGroup& group, int index) {
    return group.native().items.at(static_cast<std::size_t>(index));
}

}  // namespace win32

}  // namespace vcl
