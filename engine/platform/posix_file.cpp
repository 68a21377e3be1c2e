// The file layer's platform part on POSIX systems: descriptors, with errno turned into the codes
// a Windows user of this program would see.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "io_error.h"
#include "native_file.h"

namespace binquelm {

namespace {

enum class Operation { kOpenInput, kCreateOutput, kRead, kWrite, kOther };

int CodeForErrno(int error, Operation operation) {
    switch (error) {
        case ENOENT:
            // Creating a file fails this way only when a folder on its path is missing.
            return operation == Operation::kCreateOutput ? io_code::kInvalidFilename
                                                         : io_code::kFileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
        case EINVAL:
        case EILSEQ:
        case ELOOP:
            return io_code::kInvalidFilename;
        case EMFILE:
        case ENFILE:
            return io_code::kTooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case ETXTBSY:
            return io_code::kAccessDenied;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return io_code::kDiskFull;
        case EIO:
            return operation == Operation::kWrite ? io_code::kWriteFault : io_code::kReadFault;
        default:
            return io_code::kGeneralFailure;
    }
}

[[noreturn]] void ThrowErrno(Operation operation) {
    throw IoError(CodeForErrno(errno, operation));
}

bool FolderOfExists(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return true;
    struct stat info {};
    const std::string folder = slash == 0 ? "/" : path.substr(0, slash);
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

int Descriptor(NativeFile::Handle handle) {
    return static_cast<int>(handle);
}

struct stat StatusOf(NativeFile::Handle handle, Operation operation) {
    struct stat info {};
    if (::fstat(Descriptor(handle), &info) != 0) ThrowErrno(operation);
    return info;
}

FileIdentity IdentityOf(const struct stat& info) {
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

}  // namespace

NativeFile& NativeFile::operator=(NativeFile&& other) noexcept {
    if (this != &other) {
        if (handle_ != kNoHandle) ::close(Descriptor(handle_));
        handle_ = other.handle_;
        other.handle_ = kNoHandle;
    }
    return *this;
}

NativeFile::~NativeFile() {
    if (handle_ != kNoHandle) ::close(Descriptor(handle_));
}

NativeFile NativeFile::OpenInput(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT && !FolderOfExists(path)) throw IoError(io_code::kInvalidFilename);
        ThrowErrno(Operation::kOpenInput);
    }
    return NativeFile(fd);
}

NativeFile NativeFile::CreateOutput(const std::string& path, FileKind, const FileIdentity& input) {
    // Nothing on POSIX stops a second opening of the input, so the output is opened without
    // truncating, compared with the input, and only then truncated: an output that turns out to
    // be the input is refused before a byte of it is lost.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) ThrowErrno(Operation::kCreateOutput);
    NativeFile file(fd);
    const struct stat info = StatusOf(file.handle_, Operation::kCreateOutput);
    if (IdentityOf(info) == input) throw IoError(io_code::kSharingViolation);
    if (S_ISREG(info.st_mode) && info.st_size > 0 && ::ftruncate(fd, 0) != 0) {
        ThrowErrno(Operation::kWrite);
    }
    return file;
}

FileIdentity NativeFile::Identity() const {
    return IdentityOf(StatusOf(handle_, Operation::kOther));
}

std::uint64_t NativeFile::Size() const {
    const struct stat info = StatusOf(handle_, Operation::kRead);
    // Only a regular file has a size; a device or a pipe reads as empty.
    return S_ISREG(info.st_mode) ? static_cast<std::uint64_t>(info.st_size) : 0;
}

std::size_t NativeFile::Read(void* data, std::size_t size) {
    auto* bytes = static_cast<char*>(data);
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(Descriptor(handle_), bytes + got, size - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowErrno(Operation::kRead);
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

void NativeFile::Write(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(Descriptor(handle_), bytes, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            ThrowErrno(Operation::kWrite);
        }
        if (written == 0) throw IoError(io_code::kDiskFullShortWrite);
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
}

void NativeFile::Close() {
    const int fd = Descriptor(handle_);
    handle_ = kNoHandle;
    // The descriptor is gone whatever close() says, so it is never closed twice.
    if (fd >= 0 && ::close(fd) != 0 && errno != EINTR) ThrowErrno(Operation::kWrite);
}

bool InputFileExists(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

}  // namespace binquelm
