// On Windows the arguments arrive as UTF-16 and a console shows UTF-16: text written to a console
// goes through WriteConsoleW, so names in any script read right whatever the console's code page.
// Redirected, standard error gets the UTF-8 bytes, as on Linux.

#include <windows.h>
// After windows.h, which it builds on.
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>

#include "console.h"
#include "utf16.h"

namespace binquelm::console {

namespace {

HANDLE ErrorHandle() {
    return ::GetStdHandle(STD_ERROR_HANDLE);
}

bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && handle != nullptr && ::GetConsoleMode(handle, &mode);
}

}  // namespace

std::vector<std::string> Start(int argc, char** argv) {
    // Binary mode: a line ends in LF on standard error and nothing is added to a stream.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);

    int count = 0;
    LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (wide == nullptr) return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) {
        std::string argument;
        // An argument that is not valid UTF-16 (a lone surrogate) keeps the ANSI form.
        if (!Utf16ToUtf8(wide[i], argument) && i < argc) argument = argv[i];
        arguments.push_back(std::move(argument));
    }
    ::LocalFree(wide);
    return arguments;
}

bool StandardErrorIsTerminal() {
    return IsConsole(ErrorHandle());
}

void WriteError(std::string_view text) {
    const HANDLE handle = ErrorHandle();
    std::wstring wide;
    if (IsConsole(handle) && Utf8ToUtf16(text, wide)) {
        std::fflush(stderr);
        DWORD written = 0;
        ::WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        return;
    }
    std::fwrite(text.data(), 1, text.size(), stderr);
}

void FlushError() {
    std::fflush(stderr);
}

}  // namespace binquelm::console
