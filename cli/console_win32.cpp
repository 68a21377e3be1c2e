// On Windows the arguments arrive as UTF-16 and a console shows UTF-16: text written to a console
// goes through WriteConsoleW, so names in any script read right whatever the console's code page.
// Redirected, standard output and error get the UTF-8 bytes, as on Linux.

#include <windows.h>
// After windows.h, which it builds on.
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <streambuf>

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

// Text that is not UTF-8 goes to the console as the bytes it is.
void WriteToConsole(HANDLE console, std::string_view text) {
    std::wstring wide;
    DWORD written = 0;
    if (Utf8ToUtf16(text, wide)) {
        ::WriteConsoleW(console, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    } else {
        ::WriteFile(console, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    }
}

// How much of text ends on a whole UTF-8 character: a character cut by a full buffer waits for
// the rest of its bytes.
std::size_t WholeCharacters(std::string_view text) {
    for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
        const auto byte = static_cast<unsigned char>(text[text.size() - back]);
        if ((byte & 0xC0) == 0x80) continue;  // a continuation byte
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? text.size() - back : text.size();
    }
    return text.size();
}

// What the commands and the option parser print through std::cout and std::cerr, written to a
// console as WriteError writes: a line at a time, so that it keeps its order with standard error.
class ConsoleBuffer final : public std::streambuf {
  public:
    explicit ConsoleBuffer(HANDLE console) : console_(console) {}

  protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        const char character = traits_type::to_char_type(c);
        xsputn(&character, 1);
        return c;
    }

    std::streamsize xsputn(const char* text, std::streamsize count) override {
        const auto size = static_cast<std::size_t>(count);
        pending_.append(text, size);
        if (pending_.size() >= kLongest || std::memchr(text, '\n', size) != nullptr)
            Send(WholeCharacters(pending_));
        return count;
    }

    int sync() override {
        Send(pending_.size());
        return 0;
    }

  private:
    static constexpr std::size_t kLongest = 4096;

    void Send(std::size_t count) {
        if (count == 0) return;
        WriteToConsole(console_, std::string_view(pending_).substr(0, count));
        pending_.erase(0, count);
    }

    HANDLE console_;
    std::string pending_;
};

}  // namespace

std::vector<std::string> Start(int argc, char** argv) {
    // Binary mode: a line ends in LF on standard error and nothing is added to a stream.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    // Never freed: the standard streams are flushed at exit, after the other statics are gone.
    for (const auto& [stream, handle] :
         {std::pair<std::ostream*, DWORD>{&std::cout, STD_OUTPUT_HANDLE},
          {&std::cerr, STD_ERROR_HANDLE}}) {
        if (IsConsole(::GetStdHandle(handle)))
            stream->rdbuf(new ConsoleBuffer(::GetStdHandle(handle)));
    }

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
