// Forms on plain Win32 windows: creation, scaling to the monitor's DPI, and the messages a form
// handles for its controls.

#include <algorithm>

#include "../application.h"
#include "../forms.h"
#include "../status_label.h"
#include "native.h"
#include "win32_internal.h"

namespace vcl {

namespace win32 {

namespace {

// Bounds in the forms are given in pixels at this DPI; Scaled turns them into real ones.
constexpr int kDesignedDpi = 96;
constexpr int kDesignedFontPoints = 8;
constexpr const wchar_t* kDesignedFontFace = L"MS Sans Serif";
// A radio button's or check box's mark and the gap after it, beside its caption.
constexpr int kMarkAndGap = 13 + 4 + 6;

DWORD StyleOf(TBorderStyle style) {
    // No WS_CLIPCHILDREN: a group box paints only its frame and caption, and leaves its inside
    // to the form.
    if (style == TBorderStyle::kSizeable) return WS_OVERLAPPEDWINDOW;
    return WS_CAPTION | WS_SYSMENU;
}

DWORD ExStyleOf(TBorderStyle style) {
    return style == TBorderStyle::kSizeable ? WS_EX_APPWINDOW : WS_EX_DLGMODALFRAME;
}

// MS Sans Serif is a bitmap font with one face for each code page; the windows' texts are English
// and Russian, which the Cyrillic one holds, whatever the system's code page.
HFONT FormFont(UINT dpi) {
    // A negative height asks for the height of the characters rather than of their cell. Eight
    // points are 8 * 96 / 72, rounded to 11 pixels, at 96 DPI and 16 at 144.
    return ::CreateFontW(-::MulDiv(kDesignedFontPoints, static_cast<int>(dpi), 72), 0, 0, 0,
                         FW_NORMAL, FALSE, FALSE, FALSE, RUSSIAN_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS,
                         kDesignedFontFace);
}

// The width of text in the form's font, in designed pixels.
int TextWidth(HWND window, HFONT font, std::wstring_view text) {
    HDC dc = ::GetDC(window);
    // A fresh device context has the system font, so the form's must be selected for measuring.
    // The old one is put back before release, as a font still selected could not be deleted later.
    HGDIOBJ old = ::SelectObject(dc, font);
    SIZE size{};
    ::GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
    ::SelectObject(dc, old);
    ::ReleaseDC(window, dc);
    // The extent is in real pixels: 150 at 144 DPI is 100 designed.
    return ::MulDiv(size.cx, kDesignedDpi, static_cast<int>(DpiOf(window)));
}

int CaptionHeight(HWND window, HFONT font) {
    HDC dc = ::GetDC(window);
    HGDIOBJ old = ::SelectObject(dc, font);
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    ::SelectObject(dc, old);
    ::ReleaseDC(window, dc);
    // Converted back to designed pixels, the unit in which RadioItemBounds lays out the rows.
    return ::MulDiv(metrics.tmHeight, kDesignedDpi, static_cast<int>(DpiOf(window)));
}

// The origin is added before scaling, so each coordinate is rounded once, not once for the parent
// and again for the child.
void Move(HWND window, const TBounds& designed, const TPoint& origin) {
    ::SetWindowPos(window, nullptr, Scaled(origin.x + designed.left, window),
                   Scaled(origin.y + designed.top, window), Scaled(designed.width, window),
                   Scaled(designed.height, window), SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

// The extra unit is room for the terminating null. The reported length may exceed the real one, so
// the text is cut to the count actually copied; an empty title gives an empty string.
std::wstring WindowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        ::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Falls back to the system's DPI for a null window, and when Windows reports 0 for an invalid one.
UINT DpiOf(HWND window) {
    const UINT dpi = window != nullptr ? ::GetDpiForWindow(window) : 0;
    return dpi != 0 ? dpi : ::GetDpiForSystem();
}

// 100 designed pixels become 150 at 144 DPI; MulDiv rounds to the nearest.
int Scaled(int designed, HWND window) {
    return ::MulDiv(designed, static_cast<int>(DpiOf(window)), kDesignedDpi);
}

// The pointer is stored by CreateChild, or for a form by FormProc on WM_NCCREATE. A radio item
// leads to its group, so the result's own handle may differ from window.
TControl* ControlOf(HWND window) {
    return reinterpret_cast<TControl*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
}

// Creates the control's window as a direct child of the form, even when its parent is a group box,
// and gives it the form's font. The parent must already have its window and bounds, and
// grows_to_caption must already be set. The window starts with no size, and Layout places it at
// the end.
HWND CreateChild(TControl& control, TWinControl& parent, const wchar_t* window_class,
                 std::string_view caption, DWORD style, DWORD ex_style, const TBounds& bounds) {
    TControl::Native& native = control.native();
    const TControl::Native& parent_native = parent.native();
    native.form = parent_native.form;
    // Origins add up through nested parents: inside a box at left 10 on the form the origin is 10,
    // and inside a further box at left 5 within that one it is 15.
    native.origin = parent_native.form == &parent
                        ? TPoint{}
                        : TPoint{parent_native.origin.x + parent_native.designed.left,
                                 parent_native.origin.y + parent_native.designed.top};
    native.designed = bounds;
    HWND form = HandleOf(*native.form);
    native.hwnd = ::CreateWindowExW(ex_style, window_class, Wide(caption).c_str(),
                                    WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, form, nullptr,
                                    ::GetModuleHandleW(nullptr), nullptr);
    ::SetWindowLongPtrW(native.hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&control));
    // The order of creation is the order of the form's windows, as in a dialog: a radio group's
    // buttons follow one another, and their group ends at the next control.
    ::SetWindowPos(native.hwnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ::SendMessageW(native.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(FormNative(native).font),
                   FALSE);
    // Comes last, because measuring the caption and placing the window need the handle, the origin
    // and the bounds set above.
    Layout(control);
    return native.hwnd;
}

// Works for the form's own data too, since a form is recorded as its own form.
const TControl::Native& FormNative(const TControl::Native& native) {
    return native.form->native();
}

// Places a control, and a radio group's items with it, from the designed bounds. It can be run
// again after a change of font or DPI, because scaling starts from the designed values and not
// from the window's present size.
void Layout(TControl& control) {
    TControl::Native& native = control.native();
    HFONT font = FormNative(native).font;
    if (native.grows_to_caption) {
        const int mark = dynamic_cast<TCheckBox*>(&control) != nullptr ? kMarkAndGap : 0;
        // Grows but never shrinks: a check box designed 90 wide with a caption of 80 needs 23 + 80
        // = 103 and gets it, while one designed 120 stays. The result is stored, so BoundsRect
        // reports the grown width.
        native.designed.width = std::max(
            native.designed.width, mark + TextWidth(native.hwnd, font, WindowText(native.hwnd)));
    }
    Move(native.hwnd, native.designed, native.origin);
    if (native.items.empty()) return;
    const std::vector<TBounds> items =
        RadioItemBounds(native.designed.Size(), CaptionHeight(native.hwnd, font),
                        static_cast<int>(native.items.size()));
    // The items are placed in the form's coordinates, so the group's own position is added to the
    // origin.
    const TPoint group{native.origin.x + native.designed.left,
                       native.origin.y + native.designed.top};
    for (std::size_t index = 0; index < items.size(); ++index) {
        // Each item as wide as its caption, so that nothing beside it is covered.
        TBounds item = items[index];
        // In a row 200 wide, a caption of 60 gives an item of 83; a caption too long for the row
        // is limited to the row.
        item.width = std::min(item.width, kMarkAndGap + TextWidth(native.items[index], font,
                                                                  WindowText(native.items[index])));
        ::SendMessageW(native.items[index], WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        Move(native.items[index], item, group);
    }
}

// Gives the form a font for its present DPI and lays its controls out anew. It does not resize the
// form itself, which its callers do.
void Rescale(TForm& form) {
    TControl::Native& native = form.native();
    HFONT old = native.font;
    // Stored before the loops, since Layout takes the font from here.
    native.font = FormFont(DpiOf(native.hwnd));
    for (HWND child = ::GetWindow(native.hwnd, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        ::SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(native.font), FALSE);
    }
    for (HWND child = ::GetWindow(native.hwnd, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        TControl* control = ControlOf(child);
        // A radio item leads to its group but is not the group's own window. Skipping it lays the
        // group out once instead of once more for each item.
        if (control != nullptr && HandleOf(*control) == child) Layout(*control);
    }
    // Only now, when the child windows have been given the new font, is the old one no longer used
    // by them.
    if (old != nullptr) ::DeleteObject(old);
    ::InvalidateRect(native.hwnd, nullptr, TRUE);
}

// Collects the windows Tab moves through, in the form's tab order. It is worked out afresh for
// each key, so hiding, disabling or choosing takes effect at once.
std::vector<HWND> TabStops(const TForm& form) {
    std::vector<HWND> stops;
    for (const TControl* control : form.TabOrder()) {
        if (const auto* group = dynamic_cast<const TRadioGroup*>(control)) {
            // A group counts as one stop, its chosen item; without a choice there is no item to
            // index, and the group is passed over.
            if (group->Visible() && group->ItemIndex() >= 0)
                stops.push_back(RadioItemHandle(*group, group->ItemIndex()));
        } else if (control->Visible() && ::IsWindowEnabled(HandleOf(*control))) {
            stops.push_back(HandleOf(*control));
        }
    }
    return stops;
}

namespace {

// Turns a button's notification into the control's handler, run through the application. A check
// box matches no branch: its mark is kept by its window and read when asked for.
void Clicked(HWND sender) {
    TControl* control = ControlOf(sender);
    // The application object clears this pointer when it is destroyed, after which clicks have
    // nobody to run them.
    if (control == nullptr || Application == nullptr) return;
    if (auto* button = dynamic_cast<TButton*>(control)) {
        if (button->OnClick) Application->RunHandler(button->OnClick);
    } else if (auto* speed_button = dynamic_cast<TSpeedButton*>(control)) {
        if (speed_button->OnClick) Application->RunHandler(speed_button->OnClick);
    } else if (auto* group = dynamic_cast<TRadioGroup*>(control)) {
        const std::vector<HWND>& items = group->native().items;
        const auto item = std::find(items.begin(), items.end(), sender);
        // Only an item that now holds the mark counts as chosen. ItemChosen itself ignores a
        // repeated click on the same item.
        if (item != items.end() && ::SendMessageW(sender, BM_GETCHECK, 0, 0) == BST_CHECKED)
            group->ItemChosen(static_cast<int>(item - items.begin()));
    }
}

// Handles the messages of the forms' windows; what it does not answer goes to DefWindowProcW.
LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // The parameter is the TForm passed to CreateWindowExW. Storing it this early lets the later
    // creation messages find their form; the message then still goes to DefWindowProcW, whose
    // answer lets the creation continue.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
        ::SetWindowLongPtrW(window, GWLP_USERDATA,
                            reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* form = static_cast<TForm*>(ControlOf(window));
    // Some messages come before WM_NCCREATE, when no form is stored yet.
    if (form == nullptr) return ::DefWindowProcW(window, message, wparam, lparam);
    switch (message) {
        case WM_COMMAND:
            // A zero lparam means a menu or an accelerator, with no window to look up.
            if (lparam != 0 && HIWORD(wparam) == BN_CLICKED) {
                Clicked(reinterpret_cast<HWND>(lparam));
                return 0;
            }
            break;
        case WM_CLOSE:
            // Closing the main form ends the event loop through WM_QUIT. Neither branch reaches
            // DefWindowProcW, which would destroy a window that the form object still owns and
            // destroys itself.
            if (Application != nullptr && Application->MainForm() == form) {
                ::ShowWindow(window, SW_HIDE);
                ::PostQuitMessage(0);
            } else {
                form->Hide();  // a secondary form only hides when closed
            }
            return 0;
        case WM_ACTIVATE: {
            // Keeps the focused control across a switch to another window; SetFocus writes here
            // too, for a form not yet shown.
            HWND& focus = form->native().focus;
            if (LOWORD(wparam) == WA_INACTIVE) {
                HWND focused = ::GetFocus();
                // Only a child of this form is remembered; if the focus is elsewhere or nowhere,
                // the former entry stays.
                if (focused != nullptr && ::IsChild(window, focused)) focus = focused;
            } else if (focus != nullptr && ::IsWindowVisible(focus)) {
                ::SetFocus(focus);
                // Returns without DefWindowProcW, which would give the focus to the form's own
                // window.
                return 0;
            }
            break;
        }
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN: {
            HDC dc = reinterpret_cast<HDC>(wparam);
            ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
            ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
            // The returned brush paints the control's background in the form's colour, matching
            // the colour behind its text. It is a system brush, so nobody has to delete it.
            return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE));
        }
        case WM_DPICHANGED: {
            // By now the window reports its new DPI, so the controls are fitted to it first; then
            // the form takes the rectangle Windows suggests for that DPI.
            Rescale(*form);
            const RECT* suggested = reinterpret_cast<const RECT*>(lparam);
            ::SetWindowPos(window, nullptr, suggested->left, suggested->top,
                           suggested->right - suggested->left, suggested->bottom - suggested->top,
                           SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        default:
            break;
    }
    return ::DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

void RegisterFormClass(HINSTANCE instance, HICON icon, HICON small_icon) {
    // A system colour stands in for a background brush as its index plus one, so that index 0 is
    // not taken for no brush.
    RegisterWindowClass(instance, {.name = kFormClass,
                                   .proc = FormProc,
                                   .background = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1),
                                   .icon = icon,
                                   .small_icon = small_icon});
}

}  // namespace win32

TForm::TForm(std::string_view caption, const TPoint& position, const TSize& client_size,
             TBorderStyle style) {
    // Must be set before controls are added, since CreateChild and FormNative reach the window and
    // the font through it.
    native_->form = this;
    native_->designed = {position.x, position.y, client_size.width, client_size.height};
    const UINT dpi = ::GetDpiForSystem();
    // Starts from the client area, 600 by 450 for 400 by 300 at 144 DPI, and is then widened by
    // the frame and caption. That moves left and top below zero, so the size is taken as a
    // difference.
    RECT outer{0, 0, ::MulDiv(client_size.width, static_cast<int>(dpi), 96),
               ::MulDiv(client_size.height, static_cast<int>(dpi), 96)};
    ::AdjustWindowRectExForDpi(&outer, win32::StyleOf(style), FALSE, win32::ExStyleOf(style), dpi);
    // Made for the system's DPI, as the window's monitor is not known before it is created.
    native_->font = win32::FormFont(dpi);
    native_->hwnd = ::CreateWindowExW(
        win32::ExStyleOf(style), win32::kFormClass, win32::Wide(caption).c_str(),
        win32::StyleOf(style), position.x, position.y, outer.right - outer.left,
        outer.bottom - outer.top, nullptr, nullptr, ::GetModuleHandleW(nullptr), this);
    if (win32::DpiOf(native_->hwnd) != dpi) {
        // Created on a monitor of another DPI: the client area is sized again for it.
        RECT client{0, 0, win32::Scaled(client_size.width, native_->hwnd),
                    win32::Scaled(client_size.height, native_->hwnd)};
        ::AdjustWindowRectExForDpi(&client, win32::StyleOf(style), FALSE, win32::ExStyleOf(style),
                                   win32::DpiOf(native_->hwnd));
        ::SetWindowPos(native_->hwnd, nullptr, 0, 0, client.right - client.left,
                       client.bottom - client.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        // Replaces the font made above by one for the monitor's DPI.
        win32::Rescale(*this);
    }
}

std::string TForm::Caption() const {
    return win32::Utf8(win32::WindowText(native_->hwnd));
}

// A client rectangle starts at 0, 0, so right and bottom are its size. They are turned back into
// designed pixels: 600 at 144 DPI gives 400.
TSize TForm::ClientSize() const {
    RECT client{};
    ::GetClientRect(native_->hwnd, &client);
    const int dpi = static_cast<int>(win32::DpiOf(native_->hwnd));
    return {::MulDiv(client.right, 96, dpi), ::MulDiv(client.bottom, 96, dpi)};
}

// Takes real screen pixels of the outer frame, without scaling, as the constructor does with its
// position.
void TForm::SetPosition(const TPoint& outer_top_left) {
    ::SetWindowPos(native_->hwnd, nullptr, outer_top_left.x, outer_top_left.y, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Goes the same way as the caption's close button and is finished on return: the main form ends
// the event loop, another form is hidden.
void TForm::Close() {
    ::SendMessageW(native_->hwnd, WM_CLOSE, 0, 0);
}

// Replaces the whole order. Only pointers are kept, so the controls must stay alive as long as
// they are listed.
void TForm::SetTabOrder(const std::vector<TControl*>& order) {
    tab_order_ = order;
}

}  // namespace vcl
