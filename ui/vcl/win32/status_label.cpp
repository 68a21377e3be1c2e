// The status label: a window class of its own that paints the label's caption, so that a new
// caption costs only a string copy until it is painted.

#include "../status_label.h"
#include "native.h"
#include "win32_internal.h"

namespace vcl {

namespace {

constexpr int kAssumedRefreshHz = 60;

LRESULT CALLBACK StatusLabelProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* label = dynamic_cast<TStatusLabel*>(win32::ControlOf(window));
    if (label == nullptr || message != WM_PAINT)
        return ::DefWindowProcW(window, message, wparam, lparam);
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(window, &paint);
    RECT bounds;
    ::GetClientRect(window, &bounds);
    ::FillRect(dc, &bounds, ::GetSysColorBrush(COLOR_BTNFACE));
    HGDIOBJ old = ::SelectObject(dc, win32::FormNative(label->native()).font);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
    const std::wstring text = win32::Wide(label->Caption());
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &bounds,
                DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    ::SelectObject(dc, old);
    ::EndPaint(window, &paint);
    label->Painted();
    return 0;
}

}  // namespace

namespace win32 {

void RegisterStatusLabelClass(HINSTANCE instance) {
    RegisterWindowClass(instance, {.name = kStatusLabelClass, .proc = StatusLabelProc});
}

}  // namespace win32

TStatusLabel::TStatusLabel(TWinControl& parent, const TBounds& bounds) {
    win32::CreateChild(*this, parent, win32::kStatusLabelClass, "", WS_GROUP, 0, bounds);
    parent.Adopt(this);
}

void TStatusLabel::PostPaint() {
    ::InvalidateRect(native_->hwnd, nullptr, FALSE);
}

void TStatusLabel::PaintNow(TRepaint which) {
    if (which == TRepaint::kWindow) {
        ::RedrawWindow(win32::HandleOf(*native_->form), nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    } else {
        ::RedrawWindow(native_->hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
}

TStatusLabel::Clock::duration TStatusLabel::FrameInterval() const {
    DEVMODEW mode{};
    mode.dmSize = sizeof mode;
    int hz = kAssumedRefreshHz;
    // 0 and 1 stand for the hardware's default rate.
    if (::EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode) &&
        mode.dmDisplayFrequency > 1)
        hz = static_cast<int>(mode.dmDisplayFrequency);
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / hz));
}

}  // namespace vcl
