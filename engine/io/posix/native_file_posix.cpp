// The file layer's platform part on POSIX systems: descriptors, with errno turned into the codes
// a Windows user of this program would see.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "io/io_error.h"
#include "io/native_file.h"

namespace binquelm {

namespace {

int CodeForErrno(int error, IoOperation operation) {
    switch (error) {
        case ENOENT:
            // Creating a file fails this way only when a folder on its path is missing.
            return operation == IoOperation::kCreate ? io_code::kInvalidFilename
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
            return operation == IoOperation::kWrite ? io_code::kWriteFault : io_code::kReadFault;
        default:
            return io_code::kGeneralFailure;
    }
}

[[noreturn]] void ThrowErrno(IoOperation operation, const std::string& path) {
    throw IoError(CodeForErrno(errno, operation), operation, path);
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

struct stat StatusOf(NativeFile::Handle handle, IoOperation operation, const std::string& path) {
    struct stat info {};
    if (::fstat(Descriptor(handle), &info) != 0) ThrowErrno(operation, path);
    return info;
}

FileIdentity IdentityOf(const struct stat& info) {
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

// Messages name the standard streams by what they are.
constexpr const char* kStandardInputName = "standard input";
constexpr const char* kStandardOutputName = "standard output";

// Locks the whole of a regular file for as long as this opening of it lasts: shared on an input,
// exclusive on an output, as the sharing modes do on Windows. Unlike the device and inode check,
// the lock sees the input reached through another mount of the same file system (a network share
// mounted twice, a FUSE view), and it sees other programs that lock the file. Returns false when
// another opening holds a lock against it; a file system that takes no locks is used without them.
bool LockWholeFile(int fd, const struct stat& info, short type) {
#if defined(F_OFD_SETLK)
    if (!S_ISREG(info.st_mode)) return true;
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;  // from the start, with no length: however far the file grows
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0 || (errno != EAGAIN && errno != EACCES);
#else
    static_cast<void>(fd), static_cast<void>(info), static_cast<void>(type);
    return true;
#endif
}

// Reads until size bytes have come or the file ends, going on after a signal: read_some(got)
// reads what follows the got bytes, arrived(n) counts each piece.
template <typename ReadSome, typename Arrived>
std::size_t ReadFully(std::size_t size, const std::string& path, ReadSome read_some,
                      Arrived arrived) {
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = read_some(got);
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowErrno(IoOperation::kRead, path);
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
        arrived(static_cast<std::size_t>(n));
    }
    return got;
}

}  // namespace

void NativeFile::Release() noexcept {
    if (handle_ != kNoHandle && owned_) ::close(Descriptor(handle_));
    handle_ = kNoHandle;
}

NativeFile NativeFile::OpenInput(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT && !FolderOfExists(path)) {
            throw IoError(io_code::kInvalidFilename, IoOperation::kOpen, path);
        }
        ThrowErrno(IoOperation::kOpen, path);
    }
    NativeFile file(fd, path);
    if (!LockWholeFile(fd, StatusOf(file.handle_, IoOperation::kOpen, path), F_RDLCK)) {
        throw IoError(io_code::kSharingViolation, IoOperation::kOpen, path);
    }
    return file;
}

NativeFile NativeFile::CreateOutput(const std::string& path, FileKind, const FileIdentity& input) {
    // Nothing on POSIX stops a second opening of the input, so the output is opened without
    // truncating, compared with the input, locked, and only then truncated: an output that turns
    // out to be the input, or that another program holds locked, is refused before a byte of it
    // is lost.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) ThrowErrno(IoOperation::kCreate, path);
    NativeFile file(fd, path);
    const struct stat info = StatusOf(file.handle_, IoOperation::kCreate, path);
    if (IdentityOf(info) == input || !LockWholeFile(fd, info, F_WRLCK)) {
        throw IoError(io_code::kSharingViolation, IoOperation::kCreate, path);
    }
    if (S_ISREG(info.st_mode) && info.st_size > 0 && ::ftruncate(fd, 0) != 0) {
        ThrowErrno(IoOperation::kWrite, path);
    }
    return file;
}

NativeFile NativeFile::StandardInput() {
    return NativeFile(STDIN_FILENO, kStandardInputName, false);
}

NativeFile NativeFile::StandardOutput(const FileIdentity& input) {
    NativeFile file(STDOUT_FILENO, kStandardOutputName, false);
    struct stat info {};
    if (::fstat(STDOUT_FILENO, &info) != 0) ThrowErrno(IoOperation::kCreate, file.path_);
    if (S_ISREG(info.st_mode) && IdentityOf(info) == input) {
        throw IoError(io_code::kSharingViolation, IoOperation::kCreate, file.path_);
    }
    return file;
}

FileIdentity NativeFile::Identity() const {
    return IdentityOf(StatusOf(handle_, IoOperation::kUnknown, path_));
}

std::optional<std::uint64_t> NativeFile::Size() const {
    const struct stat info = StatusOf(handle_, IoOperation::kRead, path_);
    if (S_ISREG(info.st_mode)) return static_cast<std::uint64_t>(info.st_size);
    if (S_ISBLK(info.st_mode)) {
        // A block device (an SD card, a flash partition) has the size of its medium.
        const int fd = Descriptor(handle_);
        const off_t end = ::lseek(fd, 0, SEEK_END);
        if (end < 0 || ::lseek(fd, 0, SEEK_SET) != 0) ThrowErrno(IoOperation::kRead, path_);
        return static_cast<std::uint64_t>(end);
    }
    return std::nullopt;
}

std::size_t NativeFile::Read(void* data, std::size_t size) {
    auto* bytes = static_cast<char*>(data);
    return ReadFully(
        size, path_,
        [&](std::size_t got) { return ::read(Descriptor(handle_), bytes + got, size - got); },
        [&](std::size_t n) { Arrived(n); });
}

std::size_t NativeFile::ReadAt(std::uint64_t offset, void* data, std::size_t size) {
    auto* bytes = static_cast<char*>(data);
    return ReadFully(
        size, path_,
        [&](std::size_t got) {
            return ::pread(Descriptor(handle_), bytes + got, size - got,
                           static_cast<off_t>(offset + got));
        },
        [&](std::size_t n) { Arrived(n); });
}

void NativeFile::Write(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(Descriptor(handle_), bytes, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            ThrowErrno(IoOperation::kWrite, path_);
        }
        if (written == 0) throw IoError(io_code::kDiskFullShortWrite, IoOperation::kWrite, path_);
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
}

void NativeFile::Close() {
    const int fd = Descriptor(handle_);
    const bool owned = owned_;
    handle_ = kNoHandle;
    // The descriptor is gone whatever close() says, so it is never closed twice.
    if (fd >= 0 && owned && ::close(fd) != 0 && errno != EINTR) {
        ThrowErrno(IoOperation::kWrite, path_);
    }
}

bool InputFileExists(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

std::string NoInputFileReason(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        return S_ISDIR(info.st_mode) ? "a directory" : "a file";
    }
    switch (errno) {
        case EACCES:
            return "a folder on its path cannot be searched (access denied)";
        case ENOTDIR:
            return "a part of its path is not a folder";
        case ENAMETOOLONG:
            return "the name is too long";
        default:
            return FolderOfExists(path) ? "no such file" : "no such folder";
    }
}

bool IsNamedPipe(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
}

}  // namespace binquelm
