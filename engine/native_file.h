#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace binquelm {

// What the operating system gives the file layer: open an input, create an output, read, write,
// size, close. One implementation per platform (platform/posix_file.cpp, platform/win32_file.cpp);
// every failure is thrown as IoError with the code a Windows user would see. Paths are UTF-8.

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
    NativeFile(NativeFile&& other) noexcept : handle_(other.handle_) { other.handle_ = kNoHandle; }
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

    FileIdentity Identity() const;

    // The size in bytes of a regular file.
    std::uint64_t Size() const;

    // Reads until size bytes are in or the file ends; returns how many arrived.
    std::size_t Read(void* data, std::size_t size);

    // Writes all of it, or fails.
    void Write(const void* data, std::size_t size);

    // Releases the file, reporting a failure (the file is released all the same).
    void Close();

  private:
    explicit NativeFile(Handle handle) : handle_(handle) {}

    Handle handle_ = kNoHandle;
};

// Whether path names something that can be opened as an input file: it exists and is not a
// directory.
bool InputFileExists(const std::string& path);

}  // namespace binquelm
