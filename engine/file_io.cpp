#include "file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <array>
#include <bit>
#include <cerrno>
#include <cstring>

#include "io_error.h"
#include "swar.h"

namespace binquelm {

namespace {

enum class Operation { kOpenInput, kCreateOutput, kRead, kWrite, kOther };

// The code a Windows user would see for a failed system call.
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

int OpenForReading(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT && !FolderOfExists(path)) throw IoError(io_code::kInvalidFilename);
        ThrowErrno(Operation::kOpenInput);
    }
    return fd;
}

void WriteAll(int fd, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            ThrowErrno(Operation::kWrite);
        }
        if (written == 0) throw IoError(io_code::kDiskFullShortWrite);
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
}

// Reads until size bytes are in or the file ends; returns how many arrived.
std::size_t ReadFully(int fd, void* data, std::size_t size) {
    auto* bytes = static_cast<char*>(data);
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, bytes + got, size - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowErrno(Operation::kRead);
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

}  // namespace

bool InputFileExists(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

FileHandle::~FileHandle() {
    if (fd_ >= 0) ::close(fd_);
}

FileIdentity FileHandle::Identity() const {
    struct stat info {};
    if (::fstat(fd_, &info) != 0) ThrowErrno(Operation::kOther);
    return {info.st_dev, info.st_ino};
}

void FileHandle::Close() {
    const int fd = fd_;
    fd_ = -1;
    // The descriptor is gone whatever close() says, so it is never closed twice.
    if (fd >= 0 && ::close(fd) != 0 && errno != EINTR) ThrowErrno(Operation::kWrite);
}

BinaryInputFile::BinaryInputFile(const std::string& path) : handle_(OpenForReading(path)) {
    struct stat info {};
    if (::fstat(handle_.fd(), &info) != 0) ThrowErrno(Operation::kRead);
    // Only a regular file has a size; a device or a pipe reads as empty.
    size_ = S_ISREG(info.st_mode) ? static_cast<std::uint64_t>(info.st_size) : 0;
}

std::size_t BinaryInputFile::Read(std::uint8_t* buffer, std::size_t capacity) {
    const std::uint64_t left = size_ - consumed_;
    const std::size_t wanted = left < capacity ? static_cast<std::size_t>(left) : capacity;
    const std::size_t got = ReadFully(handle_.fd(), buffer, wanted);
    if (got < wanted) throw IoError(io_code::kReadBeyondEnd);  // the file shrank under us
    consumed_ += got;
    return got;
}

FileHandle CreateOutputFile(const std::string& path, const FileIdentity& input) {
    // Opened without truncating, so that an output that turns out to be the input is refused
    // before a byte of it is lost.
    FileHandle handle(::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666));
    if (handle.fd() < 0) ThrowErrno(Operation::kCreateOutput);
    struct stat info {};
    if (::fstat(handle.fd(), &info) != 0) ThrowErrno(Operation::kCreateOutput);
    if (FileIdentity{info.st_dev, info.st_ino} == input) {
        throw IoError(io_code::kSharingViolation);
    }
    if (S_ISREG(info.st_mode) && info.st_size > 0 && ::ftruncate(handle.fd(), 0) != 0) {
        ThrowErrno(Operation::kWrite);
    }
    return handle;
}

void BinaryOutputFile::Write(std::span<const std::uint8_t> bytes) {
    WriteAll(handle_.fd(), bytes.data(), bytes.size());
}

TextOutputFile::TextOutputFile(const std::string& path, const FileIdentity& input)
    : handle_(CreateOutputFile(path, input)), buffer_(new char[kBufferSize]) {}

void TextOutputFile::WriteLine(std::string_view text) {
    const std::size_t size = text.size() + kLineEnd.size();
    if (used_ + size > kBufferSize) {
        Flush();
        if (size > kBufferSize) {
            WriteAll(handle_.fd(), text.data(), text.size());
            WriteAll(handle_.fd(), kLineEnd.data(), kLineEnd.size());
            return;
        }
    }
    std::memcpy(buffer_.get() + used_, text.data(), text.size());
    std::memcpy(buffer_.get() + used_ + text.size(), kLineEnd.data(), kLineEnd.size());
    used_ += size;
}

void TextOutputFile::Flush() {
    const std::size_t size = used_;
    used_ = 0;  // a failed write is not tried again at closing
    WriteAll(handle_.fd(), buffer_.get(), size);
}

void TextOutputFile::Close() {
    Flush();
    handle_.Close();
}

namespace {

constexpr char kLineFeed = '\n';
constexpr char kCarriageReturn = '\r';
constexpr char kCtrlZ = '\x1A';

constexpr std::array<bool, 256> kLineSpecial = [] {
    std::array<bool, 256> special{};
    special[static_cast<unsigned char>(kLineFeed)] = true;
    special[static_cast<unsigned char>(kCarriageReturn)] = true;
    special[static_cast<unsigned char>(kCtrlZ)] = true;
    return special;
}();

bool IsLineSpecial(char c) {
    return kLineSpecial[static_cast<unsigned char>(c)];
}

// The first LF, CR or Ctrl-Z in [from, to), or to. All three are control characters, which text
// rarely holds otherwise, so a block of bytes at a time is tested for any byte below 0x20 and only
// a hit is looked at closely. With SSE2, sixteen bytes take a few instructions (callgrind, reading
// a 2 MiB image's dump back: 77.1 million instructions in all, against 84.7 million with the
// 64-bit words); elsewhere two 64-bit words do (1.5 instead of 7 instructions a character).
const char* FindLineSpecial(const char* from, const char* to) {
    constexpr std::size_t kBlock = 16;
#if defined(__SSE2__)
    const __m128i below_space = _mm_set1_epi8(0x1F);
    while (static_cast<std::size_t>(to - from) >= kBlock) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        // A byte is below 0x20 exactly when the unsigned minimum with 0x1F leaves it as it is.
        const auto hits = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(block, below_space), block)));
        if (hits == 0) {
            from += kBlock;
            continue;
        }
        const char* hit = from + std::countr_zero(hits);
        if (IsLineSpecial(*hit)) return hit;
        from = hit + 1;
    }
#else
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::size_t kWord = kBlock / 2;
        while (static_cast<std::size_t>(to - from) >= kBlock) {
            std::uint64_t first, second;
            std::memcpy(&first, from, kWord);
            std::memcpy(&second, from + kWord, kWord);
            const std::uint64_t hits_first = BytesBelowSpace(first);
            if ((hits_first | BytesBelowSpace(second)) == 0) {
                from += kBlock;
                continue;
            }
            const char* hit =
                from + (hits_first != 0 ? std::countr_zero(hits_first) / 8
                                        : kWord + std::countr_zero(BytesBelowSpace(second)) / 8);
            if (IsLineSpecial(*hit)) return hit;
            from = hit + 1;
        }
    }
#endif
    while (from < to && !IsLineSpecial(*from))
        ++from;
    return from;
}

// Keeps up to a number of characters of a line.
class LineCollector final : public LineSink {
  public:
    LineCollector(std::string& line, std::size_t max_chars) : line_(line), max_chars_(max_chars) {}

    bool Take(std::string_view piece) override {
        line_.append(piece.substr(0, max_chars_ - line_.size()));
        return line_.size() < max_chars_;
    }

  private:
    std::string& line_;
    std::size_t max_chars_;
};

}  // namespace

TextInputFile::TextInputFile(const std::string& path, std::size_t buffer_size)
    : handle_(OpenForReading(path)), buffer_(new char[buffer_size]), buffer_size_(buffer_size) {}

bool TextInputFile::Fill() {
    begin_ = 0;
    end_ = ReadFully(handle_.fd(), buffer_.get(), buffer_size_);
    return end_ > 0;
}

void TextInputFile::SkipRestOfLine() {
    for (;;) {
        if (begin_ == end_ && !Fill()) {
            ended_ = true;
            return;
        }
        const char c = buffer_[begin_++];
        if (c == kLineFeed) return;
        if (c == kCtrlZ) {
            ended_ = true;
            return;
        }
    }
}

bool TextInputFile::ReadLine(std::string_view& line, std::size_t max_chars) {
    line = {};
    if (ended_) return false;
    if (begin_ == end_ && !Fill()) {
        ended_ = true;
        return false;
    }
    // The common case: the whole line lies in the buffer, ended by LF or CR LF.
    const char* data = buffer_.get();
    const char* stop = FindLineSpecial(data + begin_, data + end_);
    const char* next = stop + 1;
    if (stop < data + end_ && *stop == kCarriageReturn && next < data + end_ &&
        *next == kLineFeed) {
        ++next;
    } else if (stop == data + end_ || *stop != kLineFeed) {
        // Straddling a refill, or holding a CR to drop or a Ctrl-Z.
        long_line_.clear();
        LineCollector collector(long_line_, max_chars);
        if (!ReadLine(collector)) return false;
        line = long_line_;
        return true;
    }
    line = std::string_view(data + begin_, static_cast<std::size_t>(stop - (data + begin_)));
    if (line.size() > max_chars) line = line.substr(0, max_chars);
    begin_ = static_cast<std::size_t>(next - data);
    return true;
}

bool TextInputFile::ReadLine(LineSink& sink) {
    if (ended_) return false;
    bool started = false;  // any byte of this line read, a dropped CR included
    bool wanted = true;    // whether sink takes more of the line
    for (;;) {
        if (begin_ == end_ && !Fill()) {
            ended_ = true;
            return started;
        }
        const char* data = buffer_.get();
        const auto stop =
            static_cast<std::size_t>(FindLineSpecial(data + begin_, data + end_) - data);
        const std::string_view piece(data + begin_, stop - begin_);
        if (stop == end_) {
            if (wanted) wanted = sink.Take(piece);
            started = true;
            begin_ = stop;
            continue;
        }
        const char special = data[stop];
        if (special == kCtrlZ && !started && piece.empty()) {
            ended_ = true;
            return false;
        }
        begin_ = stop + 1;
        started = true;
        if (wanted && !piece.empty()) wanted = sink.Take(piece);
        if (special == kCarriageReturn) {
            // The usual line end, CR LF, taken at once rather than by a second scan for the LF
            // (callgrind: 50 instructions fewer a dump line).
            if (begin_ < end_ && data[begin_] == kLineFeed) {
                ++begin_;
                return true;
            }
            continue;  // the CR is dropped, or its LF is in the next read
        }
        if (special == kCtrlZ) SkipRestOfLine();
        return true;
    }
}

}  // namespace binquelm
