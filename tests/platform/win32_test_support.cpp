// What the tests need of Windows: a private temporary folder. There is no user to drop to, so
// the permission cases that need one are skipped.

#include <windows.h>

#include <stdexcept>

#include "test_support.h"
#include "utf16.h"

namespace binquelm::testing {

TempDir::TempDir() {
    const auto base = std::filesystem::temp_directory_path();
    const DWORD process = ::GetCurrentProcessId();
    for (unsigned attempt = 0; attempt < 1000; ++attempt) {
        static unsigned counter = 0;
        const auto candidate =
            base / ("binquelm-test-" + std::to_string(process) + "-" + std::to_string(counter++));
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary folder");
}

// Windows has no user to drop to, and needs none: the body runs as it is.
std::optional<int> RunUnprivileged(const std::function<int()>& body,
                                   const std::vector<std::string>&, std::string*) {
    return body();
}

// Under Wine as root the read-only attribute stops nothing: Wine keeps it as Unix permissions,
// which root passes.
bool ReadOnlyIsEnforced(std::string* why) {
    TempDir dir;
    const std::string probe = dir / "probe";
    WriteFile(probe, "");
    MakeReadOnly(probe);
    const HANDLE handle = ::CreateFileW(FilePath(probe).c_str(), GENERIC_WRITE, 0, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        ::CloseHandle(handle);
        std::filesystem::permissions(FilePath(probe), std::filesystem::perms::owner_all);
        *why = "the read-only attribute does not stop this user (Wine run as root)";
        return false;
    }
    return true;
}

void GiveToUnprivilegedUser(const std::string&) {}

const char* const kNullDevice = "NUL";

namespace {

std::wstring Wide(const std::string& text) {
    std::wstring wide;
    if (!Utf8ToUtf16(text, wide)) throw std::runtime_error("not UTF-8: " + text);
    return wide;
}

// One argument quoted as the C run-time's parser takes it back: backslashes are literal except
// before a quote, where they and the quote are escaped.
void AppendQuoted(std::wstring& line, const std::wstring& argument) {
    line += L'"';
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    line.append(backslashes * 2, L'\\');
    line += L'"';
}

HANDLE OpenInherited(const std::string& path, bool for_writing) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return ::CreateFileW(Wide(path).c_str(), for_writing ? GENERIC_WRITE : GENERIC_READ,
                         FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                         for_writing ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
}

}  // namespace

int RunProgram(const std::vector<std::string>& args, const std::string& input_path,
               const std::string& output_path, const std::string& error_path) {
    std::wstring line;
    for (const auto& argument : args) {
        if (!line.empty()) line += L' ';
        AppendQuoted(line, Wide(argument));
    }
    const HANDLE input = OpenInherited(input_path, false);
    const HANDLE output = OpenInherited(output_path, true);
    const HANDLE error = OpenInherited(error_path, true);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = output;
    startup.hStdError = error;
    PROCESS_INFORMATION process{};
    // Wine, busy with other tests, now and then fails to start a process that starts on the next
    // try: a few tries keep that from reading as a failure of the program under test.
    BOOL started = FALSE;
    for (int attempt = 0; attempt < 3 && !started; ++attempt) {
        if (attempt > 0) ::Sleep(200);
        started = ::CreateProcessW(Wide(args.at(0)).c_str(), line.data(), nullptr, nullptr, TRUE, 0,
                                   nullptr, nullptr, &startup, &process);
    }
    for (const HANDLE handle : {input, output, error})
        if (handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
    if (!started) return -1;
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    const BOOL got = ::GetExitCodeProcess(process.hProcess, &code);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return got ? static_cast<int>(code) : -1;
}

}  // namespace binquelm::testing
