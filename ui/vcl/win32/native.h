#pragma once

// The Win32 side of the layer: what stands behind each control, and what the Win32 tests use to
// reach it. Every window is laid out in the designed pixels (96 per inch) scaled to its
// monitor's DPI.

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "../application.h"
#include "../controls.h"
#include "../dialogs.h"
#include "../forms.h"
#include "../picture.h"

namespace vcl {

struct TControl::Native {
    HWND hwnd = nullptr;
    TForm* form = nullptr;  // the form the control stands on (itself for a form)
    TPoint origin;          // the neutral parent's top-left in the form's client area
    TBounds designed;       // relative to the neutral parent, grown to its caption if asked
    bool grows_to_caption = false;
    std::vector<HWND> items;  // a radio group's buttons
    TPicture glyph;           // a speed button's picture
    HFONT font = nullptr;     // a form's font, at its DPI
    HWND focus = nullptr;     // a form's control to focus when it is activated
    bool pressed = false;     // a speed button held down
};

namespace win32 {

std::wstring Wide(std::string_view text);
std::string Utf8(std::wstring_view text);

inline HWND HandleOf(const TControl& control) {
    return control.native().hwnd;
}
HWND RadioItemHandle(const TRadioGroup& group, int index);

// The designed pixels as the monitor of window shows them.
int Scaled(int designed, HWND window);
UINT DpiOf(HWND window);

// The styles of the error box: stop icon and OK.
inline constexpr UINT kErrorBoxStyle = MB_ICONSTOP | MB_OK | MB_TASKMODAL;
// The styles of the warning box: warning icon and OK.
inline constexpr UINT kWarningBoxStyle = MB_ICONWARNING | MB_OK | MB_TASKMODAL;
// The styles of a question box: question icon, its buttons, Yes (the first) the default.
UINT QuestionBoxStyle(TQuestionButtons buttons);
// Shows the question box modally over the active window and gives the system's result: IDYES,
// IDNO or IDCANCEL (never IDCANCEL for a Yes/No box), 0 when it could not be shown.
int RunQuestionMessageBox(const TApplication::QuestionBox& box);
// The answer of a question box's result; the escape answer for any but IDYES and IDNO.
TAnswer AnswerOf(int result, TQuestionButtons buttons);

// What GetOpenFileNameW / GetSaveFileNameW are given for a request: the filter as description and
// pattern pairs separated by NULs ("*.*" kept, which Windows matches against every file), and the
// flags.
struct FileDialogSetup {
    std::wstring filter;
    DWORD flags = 0;
};
FileDialogSetup SetupOf(const TFileDialogRequest& request);

// The controls of a form in the order Tab visits them from the focused one, as the form's tab
// order gives them: a radio group through its chosen item, hidden controls left out.
std::vector<HWND> TabStops(const TForm& form);

}  // namespace win32
}  // namespace vcl
