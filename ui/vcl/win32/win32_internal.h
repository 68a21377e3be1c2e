#pragma once

// Shared by the Win32 backend's own files.

#include <windows.h>

#include <string>
#include <string_view>

#include "../controls.h"
#include "../forms.h"

namespace vcl::win32 {

inline constexpr const wchar_t* kFormClass = L"BinquelmForm";
inline constexpr const wchar_t* kSpeedButtonClass = L"BinquelmSpeedButton";
inline constexpr const wchar_t* kStatusLabelClass = L"BinquelmStatusLabel";

// A window class of the backend's own, with the arrow cursor.
struct WindowClass {
    const wchar_t* name = nullptr;
    WNDPROC proc = nullptr;
    UINT style = 0;
    HBRUSH background = nullptr;
    HICON icon = nullptr;
    HICON small_icon = nullptr;
};
void RegisterWindowClass(HINSTANCE instance, const WindowClass& window_class);

void RegisterFormClass(HINSTANCE instance, HICON icon, HICON small_icon);
void RegisterSpeedButtonClass(HINSTANCE instance);
void RegisterStatusLabelClass(HINSTANCE instance);

// The control a window stands for (a radio group for each of its buttons), or null.
TControl* ControlOf(HWND window);
const TControl::Native& FormNative(const TControl::Native& native);
std::wstring WindowText(HWND window);

// Every control starts a group of its own, so that a radio group's buttons form one group that
// ends where they end.
inline constexpr DWORD kControlStyle = WS_GROUP;

// Creates the window of a control on parent, at bounds in designed pixels.
HWND CreateChild(TControl& control, TWinControl& parent, const wchar_t* window_class,
                 std::string_view caption, DWORD style, DWORD ex_style, const TBounds& bounds);
// Places a control (and a radio group's buttons) for its form's DPI and font.
void Layout(TControl& control);
// Makes the form's font for its DPI and lays every control out again.
void Rescale(TForm& form);

// Handles the keys a form gives its controls: Tab and Shift+Tab through the tab order, the arrow
// keys within a radio group, Enter on a focused button, Escape on the form's cancel button,
// Ctrl+A in an edit. True when the message was handled.
bool HandleFormKey(const MSG& message);

}  // namespace vcl::win32
