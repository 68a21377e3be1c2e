#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace binquelm {

// What the operating system gives the file layer: open an input, create an output, read, write,
// size, close. One implementation per platform (io/posix/native_file_posix.cpp,
// io/win32/native_file_win32.cpp); every failure is thrown as IoError with the code a Windows user
// would see. Paths are UTF-8.

// Which file on disk an open file is (device and inode, or volume and file index).
struct FileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t file = 0;
    bool operator==(const FileIdentity&) const = default;
};

// How a file is shared while open. A binary file lets other openings read and write it; a text
// file lets them only read it.
enum class FileKind { kBinary, kText };

class NativeFile {
  public:
    using Handle = std::intptr_t;  // a descriptor, or a HANDLE
    static constexpr Handle kNoHandle = -1;

    NativeFile() = default;
    NativeFile(const NativeFile&) = delete;
    NativeFile& operator=(const NativeFile&) = delete;
    NativeFile(NativeFile&& other) noexcept
        : handle_(other.handle_),
          owned_(other.owned_),
          path_(std::move(other.path_)),
          read_counter_(other.read_counter_) {
        other.handle_ = kNoHandle;
    }
    NativeFile& operator=(NativeFile&& other) noexcept;
    ~NativeFile();  // releases the file without reporting anything

    // Opens an input for reading only; while it is open, others may only read it, so no output
    // can be made of it.
    static NativeFile OpenInput(const std::string& path);

    // Creates an output, replacing any file of that name, but never the input: an output that
    // is the input file, however spelled, fails with the sharing-violation code 32 before
    // anything is truncated.
    static NativeFile CreateOutput(const std::string& path, FileKind kind,
                                   const FileIdentity& input);

    // The process's standard input and output (binary on every platform), for the command
    // line's "-". They are left open when released. Standard output that is the input file
    // (appended to by the shell, say) fails with code 32.
    static NativeFile StandardInput();
    static NativeFile StandardOutput(const FileIdentity& input);

    // The name the file was opened by, for messages.
    const std::string& path() const { return path_; }

    FileIdentity Identity() const;

    // The size in bytes of a regular file or a block device; none for a pipe, a terminal or a
    // character device, which are read until they end.
    std::optional<std::uint64_t> Size() const;

    // Reads until size bytes are in or the file ends; returns how many arrived.
    std::size_t Read(void* data, std::size_t size);

    // Reads until size bytes from offset on are in or the file ends; returns how many arrived.
    // For a file on disk only; the position Read goes on from is left undefined.
    std::size_t ReadAt(std::uint64_t offset, void* data, std::size_t size);

    // Adds to counter the bytes of every read as each piece arrives, not once a whole Read is
    // done, so that another thread can show how a slow stream advances.
    void CountReadsIn(std::atomic<std::uint64_t>* counter) { read_counter_ = counter; }

    // Writes all of it, or fails.
    void Write(const void* data, std::size_t size);

    // Releases the file, reporting a failure (the file is released all the same).
    void Close();

  private:
    NativeFile(Handle handle, std::string path, bool owned = true)
        : handle_(handle), owned_(owned), path_(std::move(path)) {}
    void Release() noexcept;
    void Arrived(std::size_t bytes) {
        if (read_counter_ != nullptr) read_counter_->fetch_add(bytes, std::memory_order_relaxed);
    }

    Handle handle_ = kNoHandle;
    bool owned_ = true;  // standard streams are not closed
    std::string path_;
    std::atomic<std::uint64_t>* read_counter_ = nullptr;
};

// Whether path names something that can be opened as an input file: it exists and is not a
// directory.
bool InputFileExists(const std::string& path);

// Why path names no input file, in a few words ("no such file", "a directory", ...).
std::string NoInputFileReason(const std::string& path);

// Whether path names a named pipe (FIFO), whose opening waits for the program at its other end.
bool IsNamedPipe(const std::string& path);

}  // namespace binquelm
