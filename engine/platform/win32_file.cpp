// The file layer's platform part on Windows: the Win32 file API, with GetLastError's codes as
// they are. The sharing modes make the system itself refuse an output that is the input, however
// its name is spelled (letter case, "/" or "\", a short 8.3 name, "..", a hard link).

#include <windows.h>

#include <limits>

#include "io_error.h"
#include "native_file.h"
#include "utf16.h"

namespace binquelm {

namespace {

HANDLE Win32Handle(NativeFile::Handle handle) {
    return reinterpret_cast<HANDLE>(handle);
}

[[noreturn]] void ThrowLastError() {
    const DWORD error = ::GetLastError();
    throw IoError(error == 0 ? io_code::kGeneralFailure : static_cast<int>(error));
}

// A name that is not valid UTF-8 cannot name a file.
std::wstring FileName(const std::string& path) {
    std::wstring wide;
    if (!Utf8ToUtf16(path, wide)) throw IoError(ERROR_INVALID_NAME);
    return wide;
}

HANDLE OpenHandle(const std::string& path, DWORD access, DWORD share, DWORD disposition) {
    const HANDLE handle = ::CreateFileW(FileName(path).c_str(), access, share, nullptr, disposition,
                                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) ThrowLastError();
    return handle;
}

// ReadFile and WriteFile take at most a DWORD's worth at a time.
DWORD Chunk(std::size_t size) {
    constexpr std::size_t kLargest = std::numeric_limits<DWORD>::max();
    return static_cast<DWORD>(size < kLargest ? size : kLargest);
}

}  // namespace

NativeFile& NativeFile::operator=(NativeFile&& other) noexcept {
    if (this != &other) {
        if (handle_ != kNoHandle) ::CloseHandle(Win32Handle(handle_));
        handle_ = other.handle_;
        other.handle_ = kNoHandle;
    }
    return *this;
}

NativeFile::~NativeFile() {
    if (handle_ != kNoHandle) ::CloseHandle(Win32Handle(handle_));
}

NativeFile NativeFile::OpenInput(const std::string& path) {
    // Others may read an input but not write it: so an output naming it fails with code 32.
    return NativeFile(
        reinterpret_cast<Handle>(OpenHandle(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING)));
}

NativeFile NativeFile::CreateOutput(const std::string& path, FileKind kind, const FileIdentity&) {
    const bool binary = kind == FileKind::kBinary;
    const DWORD access = binary ? GENERIC_READ | GENERIC_WRITE : GENERIC_WRITE;
    const DWORD share = binary ? FILE_SHARE_READ | FILE_SHARE_WRITE : FILE_SHARE_READ;
    return NativeFile(reinterpret_cast<Handle>(OpenHandle(path, access, share, CREATE_ALWAYS)));
}

FileIdentity NativeFile::Identity() const {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(Win32Handle(handle_), &info)) ThrowLastError();
    return {info.dwVolumeSerialNumber,
            (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

std::uint64_t NativeFile::Size() const {
    // Only a file on disk has a size; a device or a pipe reads as empty.
    if (::GetFileType(Win32Handle(handle_)) != FILE_TYPE_DISK) return 0;
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(Win32Handle(handle_), &size)) ThrowLastError();
    return static_cast<std::uint64_t>(size.QuadPart);
}

std::size_t NativeFile::Read(void* data, std::size_t size) {
    auto* bytes = static_cast<char*>(data);
    std::size_t got = 0;
    while (got < size) {
        DWORD n = 0;
        if (!::ReadFile(Win32Handle(handle_), bytes + got, Chunk(size - got), &n, nullptr)) {
            // A pipe whose writer has gone has ended.
            if (::GetLastError() == ERROR_BROKEN_PIPE) break;
            ThrowLastError();
        }
        if (n == 0) break;
        got += n;
    }
    return got;
}

void NativeFile::Write(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        DWORD written = 0;
        if (!::WriteFile(Win32Handle(handle_), bytes, Chunk(size), &written, nullptr)) {
            ThrowLastError();
        }
        if (written == 0) throw IoError(io_code::kDiskFullShortWrite);
        bytes += written;
        size -= written;
    }
}

void NativeFile::Close() {
    const HANDLE handle = Win32Handle(handle_);
    handle_ = kNoHandle;
    if (handle != Win32Handle(kNoHandle) && !::CloseHandle(handle)) ThrowLastError();
}

bool InputFileExists(const std::string& path) {
    std::wstring name;
    if (path.empty() || !Utf8ToUtf16(path, name)) return false;
    const DWORD attributes = ::GetFileAttributesW(name.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace binquelm
