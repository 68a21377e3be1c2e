// The file layer's platform part on Windows: the Win32 file API, with GetLastError's codes as
// they are. The sharing modes make the system itself refuse an output that is the input, however
// its name is spelled (letter case, "/" or "\", a short 8.3 name, "..", a hard link).

#include <windows.h>

#include <limits>

#include "io/io_error.h"
#include "io/native_file.h"
#include "utf16.h"

namespace binquelm {

namespace {

HANDLE Win32Handle(NativeFile::Handle handle) {
    return reinterpret_cast<HANDLE>(handle);
}

NativeFile::Handle AsHandle(HANDLE handle) {
    return reinterpret_cast<NativeFile::Handle>(handle);
}

[[noreturn]] void ThrowLastError(IoOperation operation, const std::string& path) {
    const DWORD error = ::GetLastError();
    throw IoError(error == 0 ? io_code::kGeneralFailure : static_cast<int>(error), operation, path);
}

// A name that is not valid UTF-8 cannot name a file.
std::wstring FileName(const std::string& path, IoOperation operation) {
    std::wstring wide;
    if (!Utf8ToUtf16(path, wide)) throw IoError(ERROR_INVALID_NAME, operation, path);
    return wide;
}

HANDLE OpenHandle(const std::string& path, IoOperation operation, DWORD access, DWORD share,
                  DWORD disposition) {
    const HANDLE handle =
        ::CreateFileW(FileName(path, operation).c_str(), access, share, nullptr, disposition,
                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) ThrowLastError(operation, path);
    return handle;
}

// Pipes and consoles have no identity; they are never the same file as another.
FileIdentity IdentityOf(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileType(handle) != FILE_TYPE_DISK || !::GetFileInformationByHandle(handle, &info)) {
        return {};
    }
    return {info.dwVolumeSerialNumber,
            (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

// ReadFile and WriteFile take at most a DWORD's worth at a time.
DWORD Chunk(std::size_t size) {
    constexpr std::size_t kLargest = std::numeric_limits<DWORD>::max();
    return static_cast<DWORD>(size < kLargest ? size : kLargest);
}

// Messages name the standard streams by what they are.
constexpr const char* kStandardInputName = "standard input";
constexpr const char* kStandardOutputName = "standard output";

}  // namespace

void NativeFile::Release() noexcept {
    if (handle_ != kNoHandle && owned_) ::CloseHandle(Win32Handle(handle_));
    handle_ = kNoHandle;
}

NativeFile NativeFile::OpenInput(const std::string& path) {
    // Others may read an input but not write it: so an output naming it fails with code 32.
    const HANDLE handle =
        OpenHandle(path, IoOperation::kOpen, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    return NativeFile(AsHandle(handle), path);
}

NativeFile NativeFile::CreateOutput(const std::string& path, FileKind kind, const FileIdentity&) {
    const bool binary = kind == FileKind::kBinary;
    const DWORD access = binary ? GENERIC_READ | GENERIC_WRITE : GENERIC_WRITE;
    const DWORD share = binary ? FILE_SHARE_READ | FILE_SHARE_WRITE : FILE_SHARE_READ;
    const HANDLE handle = OpenHandle(path, IoOperation::kCreate, access, share, CREATE_ALWAYS);
    return NativeFile(AsHandle(handle), path);
}

NativeFile NativeFile::StandardInput() {
    return NativeFile(AsHandle(::GetStdHandle(STD_INPUT_HANDLE)), kStandardInputName, false);
}

NativeFile NativeFile::StandardOutput(const FileIdentity& input) {
    const HANDLE handle = ::GetStdHandle(STD_OUTPUT_HANDLE);
    const FileIdentity identity = IdentityOf(handle);
    if (identity != FileIdentity{} && identity == input) {
        throw IoError(io_code::kSharingViolation, IoOperation::kCreate, kStandardOutputName);
    }
    return NativeFile(AsHandle(handle), kStandardOutputName, false);
}

FileIdentity NativeFile::Identity() const {
    return IdentityOf(Win32Handle(handle_));
}

std::optional<std::uint64_t> NativeFile::Size() const {
    // Only a file on disk has a size; a pipe or a console is read until it ends.
    if (::GetFileType(Win32Handle(handle_)) != FILE_TYPE_DISK) return std::nullopt;
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(Win32Handle(handle_), &size)) ThrowLastError(IoOperation::kRead, path_);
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
            ThrowLastError(IoOperation::kRead, path_);
        }
        if (n == 0) break;
        got += n;
        Arrived(n);
    }
    return got;
}

std::size_t NativeFile::ReadAt(std::uint64_t offset, void* data, std::size_t size) {
    auto* bytes = static_cast<char*>(data);
    std::size_t got = 0;
    while (got < size) {
        OVERLAPPED at{};
        const std::uint64_t position = offset + got;
        at.Offset = static_cast<DWORD>(position);
        at.OffsetHigh = static_cast<DWORD>(position >> 32);
        DWORD n = 0;
        if (!::ReadFile(Win32Handle(handle_), bytes + got, Chunk(size - got), &n, &at)) {
            if (::GetLastError() == ERROR_HANDLE_EOF) break;
            ThrowLastError(IoOperation::kRead, path_);
        }
        if (n == 0) break;
        got += n;
        Arrived(n);
    }
    return got;
}

void NativeFile::Write(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        DWORD written = 0;
        if (!::WriteFile(Win32Handle(handle_), bytes, Chunk(size), &written, nullptr)) {
            ThrowLastError(IoOperation::kWrite, path_);
        }
        if (written == 0) throw IoError(io_code::kDiskFullShortWrite, IoOperation::kWrite, path_);
        bytes += written;
        size -= written;
    }
}

void NativeFile::Close() {
    const HANDLE handle = Win32Handle(handle_);
    const bool owned = owned_;
    handle_ = kNoHandle;
    if (handle != Win32Handle(kNoHandle) && owned && !::CloseHandle(handle)) {
        ThrowLastError(IoOperation::kWrite, path_);
    }
}

bool InputFileExists(const std::string& path) {
    std::wstring name;
    if (path.empty() || !Utf8ToUtf16(path, name)) return false;
    const DWORD attributes = ::GetFileAttributesW(name.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::string NoInputFileReason(const std::string& path) {
    std::wstring name;
    if (!Utf8ToUtf16(path, name)) return "not a valid file name";
    const DWORD attributes = ::GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? "a directory" : "a file";
    }
    switch (::GetLastError()) {
        case ERROR_PATH_NOT_FOUND:
            return "no such folder";
        case ERROR_ACCESS_DENIED:
            return "access denied";
        case ERROR_INVALID_NAME:
            return "not a valid file name";
        default:
            return "no such file";
    }
}

// Opening a Windows pipe by name does not wait for its other end.
bool IsNamedPipe(const std::string&) {
    return false;
}

}  // namespace binquelm
