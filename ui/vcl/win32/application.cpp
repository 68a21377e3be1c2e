// The application object on Win32: window classes, the command line, the event loop and the
// standard error and warning boxes.

#include <windows.h>

#include <shellapi.h>

#include <algorithm>

#include "../application.h"
#include "../platform.h"
#include "native.h"
#include "win32_internal.h"

namespace vcl {

namespace {

// The icon resource of binquelm.rc; a program without it (the tests) gets the system's.
constexpr int kApplicationIconId = 1;

HICON LoadApplicationIcon(HINSTANCE instance, int size) {
    auto* icon = static_cast<HICON>(::LoadImageW(instance, MAKEINTRESOURCEW(kApplicationIconId),
                                                 IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
    return icon != nullptr ? icon : ::LoadIconW(nullptr, IDI_APPLICATION);
}

}  // namespace

namespace win32 {

void RegisterWindowClass(HINSTANCE instance, const WindowClass& window_class) {
    WNDCLASSEXW native{};
    native.cbSize = sizeof native;
    native.style = window_class.style;
    native.lpfnWndProc = window_class.proc;
    native.hInstance = instance;
    native.hIcon = window_class.icon;
    native.hIconSm = window_class.small_icon;
    native.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    native.hbrBackground = window_class.background;
    native.lpszClassName = window_class.name;
    ::RegisterClassExW(&native);
}

}  // namespace win32

struct TApplication::Native {};

std::optional<std::string> MissingDesktop() {
    return std::nullopt;  // Windows always has one
}

TApplication::TApplication(int&, char**, UnreachableDesktopHandler)
    : native_(std::make_unique<Native>()) {
    // The program's manifest asks for this; set here too for programs without one (the tests).
    ::SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    HINSTANCE instance = ::GetModuleHandleW(nullptr);
    win32::RegisterFormClass(instance, LoadApplicationIcon(instance, ::GetSystemMetrics(SM_CXICON)),
                             LoadApplicationIcon(instance, ::GetSystemMetrics(SM_CXSMICON)));
    win32::RegisterSpeedButtonClass(instance);
    win32::RegisterStatusLabelClass(instance);
    title_ = TitleFromExecutableName(platform::ExecutablePath());
    // The command line in UTF-16, as Explorer passes a name in any script; main's argv holds it
    // in the system's code page.
    int count = 0;
    if (LPWSTR* arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count)) {
        for (int index = 1; index < count; ++index)
            arguments_.push_back(win32::Utf8(arguments[index]));
        ::LocalFree(arguments);
    }
    Application = this;
}

TApplication::~TApplication() {
    forms_.clear();
    if (Application == this) Application = nullptr;
}

void TApplication::SetIcon(const TPicture&) {
    // The same picture is the program's icon resource (made from it at build time), which every
    // form's window class carries: Explorer and the taskbar show it from the executable.
}

int TApplication::Run() {
    if (main_form_ == nullptr) return 0;
    main_form_->Show();
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (win32::HandleFormKey(message)) continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return 0;
}

void TApplication::ProcessMessages() {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        if (win32::HandleFormKey(message)) continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

namespace platform {

std::string ExecutablePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return win32::Utf8(path);
        }
        path.resize(path.size() * 2);
    }
}

std::string LowerCase(std::string_view text) {
    std::wstring wide = win32::Wide(text);
    if (!wide.empty()) ::CharLowerBuffW(wide.data(), static_cast<DWORD>(wide.size()));
    return win32::Utf8(wide);
}

void RunErrorBox(const TApplication::ErrorBox& box) {
    ::MessageBoxW(::GetActiveWindow(), win32::Wide(box.text).c_str(),
                  win32::Wide(box.title).c_str(), win32::kErrorBoxStyle);
}

void RunWarningBox(const TApplication::WarningBox& box) {
    ::MessageBoxW(::GetActiveWindow(), win32::Wide(box.text).c_str(),
                  win32::Wide(box.title).c_str(), win32::kWarningBoxStyle);
}

}  // namespace platform
}  // namespace vcl
