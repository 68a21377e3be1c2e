// The picture button: a raised button drawn with its 16 x 16 picture (greyed when disabled). A
// window class of its own, since a BUTTON takes the keyboard focus when clicked and this one must
// not.

#include "../application.h"
#include "../controls.h"
#include "native.h"
#include "win32_internal.h"

namespace vcl {

namespace {

constexpr int kGlyphSize = 16;

TSpeedButton* ButtonOf(HWND window) {
    return dynamic_cast<TSpeedButton*>(win32::ControlOf(window));
}

void Notify(HWND window) {
    ::SendMessageW(::GetParent(window), WM_COMMAND, MAKEWPARAM(0, BN_CLICKED),
                   reinterpret_cast<LPARAM>(window));
}

// Each picture pixel as a square of the monitor's scale.
void DrawPicture(HDC dc, const TPicture& picture, int left, int top, HWND window) {
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const std::uint32_t pixel = picture.At(x, y);
            if ((pixel >> 24) == 0) continue;
            const RECT square{left + win32::Scaled(x, window), top + win32::Scaled(y, window),
                              left + win32::Scaled(x + 1, window),
                              top + win32::Scaled(y + 1, window)};
            HBRUSH brush =
                ::CreateSolidBrush(RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF));
            ::FillRect(dc, &square, brush);
            ::DeleteObject(brush);
        }
    }
}

void Paint(HWND window, TSpeedButton& button) {
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(window, &paint);
    RECT bounds;
    ::GetClientRect(window, &bounds);
    const bool pressed = button.native().pressed;
    ::DrawFrameControl(dc, &bounds, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
    const int size = win32::Scaled(kGlyphSize, window);
    const int shift = pressed ? 1 : 0;
    const TPicture& glyph = button.native().glyph;
    DrawPicture(dc, ::IsWindowEnabled(window) ? glyph : Greyed(glyph),
                (bounds.right - size) / 2 + shift, (bounds.bottom - size) / 2 + shift, window);
    ::EndPaint(window, &paint);
}

void SetPressed(HWND window, bool pressed) {
    TSpeedButton* button = ButtonOf(window);
    if (button == nullptr || button->native().pressed == pressed) return;
    button->native().pressed = pressed;
    ::InvalidateRect(window, nullptr, FALSE);
}

LRESULT CALLBACK SpeedButtonProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    TSpeedButton* button = ButtonOf(window);
    if (button == nullptr) return ::DefWindowProcW(window, message, wparam, lparam);
    switch (message) {
        case WM_PAINT:
            Paint(window, *button);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            ::SetCapture(window);
            SetPressed(window, true);
            return 0;
        case WM_MOUSEMOVE:
            if (::GetCapture() == window) {
                RECT bounds;
                ::GetClientRect(window, &bounds);
                const POINT at{static_cast<short>(LOWORD(lparam)),
                               static_cast<short>(HIWORD(lparam))};
                SetPressed(window, ::PtInRect(&bounds, at) != FALSE);
            }
            return 0;
        case WM_LBUTTONUP: {
            if (::GetCapture() != window) return 0;
            const bool click = button->native().pressed;
            ::ReleaseCapture();  // unpresses through WM_CAPTURECHANGED
            if (click) Notify(window);
            return 0;
        }
        case WM_CAPTURECHANGED:
            SetPressed(window, false);
            return 0;
        case BM_CLICK:
            Notify(window);
            return 0;
        default:
            return ::DefWindowProcW(window, message, wparam, lparam);
    }
}

}  // namespace

namespace win32 {

void RegisterSpeedButtonClass(HINSTANCE instance) {
    RegisterWindowClass(instance,
                        {.name = kSpeedButtonClass, .proc = SpeedButtonProc, .style = CS_DBLCLKS});
}

}  // namespace win32

TSpeedButton::TSpeedButton(TWinControl& parent, const TBounds& bounds, const TPicture& glyph) {
    native_->glyph = glyph;
    win32::CreateChild(*this, parent, win32::kSpeedButtonClass, "", WS_GROUP, 0, bounds);
    parent.Adopt(this);
}

void TSpeedButton::Click() {
    ::SendMessageW(native_->hwnd, BM_CLICK, 0, 0);
}

}  // namespace vcl
