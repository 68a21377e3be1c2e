#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "image/memory_image.h"
#include "io/file_io.h"

namespace binquelm::fuzz {

// The fuzzer's bytes as a file the file layer can open by name, kept in memory: for what takes
// only a name (a conversion, the ELF reader) or tests the file layer itself. A text a reader is
// merely given comes from TextInMemory, which costs no file.
class MemoryFile {
  public:
    MemoryFile(const std::uint8_t* data, std::size_t size) {
        fd_ = ::memfd_create("fuzz-input", MFD_CLOEXEC);
        if (fd_ < 0) std::abort();
        for (std::size_t done = 0; done < size;) {
            const ssize_t n = ::write(fd_, data + done, size - done);
            if (n <= 0) std::abort();
            done += static_cast<std::size_t>(n);
        }
        path_ = "/proc/self/fd/" + std::to_string(fd_);
    }
    ~MemoryFile() { ::close(fd_); }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    const std::string& path() const { return path_; }

  private:
    int fd_ = -1;
    std::string path_;
};

// A text as an input whose start is read already and is the whole input, as standard input of
// that text would be once started: the readers take it as from a file.
inline StartedInput StartedText(std::string_view text) {
    return {NativeFile(), std::string(text), true};
}
inline StartedInput StartedText(const std::uint8_t* data, std::size_t size) {
    return StartedText(std::string_view(reinterpret_cast<const char*>(data), size));
}

inline TextInputFile TextInMemory(std::string_view text,
                                  std::size_t buffer_size = TextInputFile::kBufferSize) {
    return TextInputFile(StartedText(text), buffer_size);
}

// Whether every byte is erased (0xFF). A byte loop over the 2 MiB image under the fuzzer's
// instrumentation takes milliseconds, so the bytes are compared with memcmp against an erased
// block small enough to stay in the cache.
inline bool AllErased(std::span<const std::uint8_t> bytes) {
    static const auto erased = [] {
        std::array<std::uint8_t, 0x4000> block;
        block.fill(kErased);
        return block;
    }();
    for (std::size_t at = 0; at < bytes.size(); at += erased.size()) {
        const std::size_t count = std::min(erased.size(), bytes.size() - at);
        if (std::memcmp(bytes.data() + at, erased.data(), count) != 0) return false;
    }
    return true;
}

// One past the last byte of bytes that is not erased; 0 when all are. Erased blocks are stepped
// over from the end, then smaller ones within the first block that is not erased.
inline std::size_t ErasedFrom(std::span<const std::uint8_t> bytes) {
    std::size_t end = bytes.size();
    for (const std::size_t block : {std::size_t{0x4000}, std::size_t{0x100}, std::size_t{1}}) {
        while (end > 0) {
            const std::size_t begin = end - std::min(end, block);
            if (!AllErased(bytes.subspan(begin, end - begin))) break;
            end = begin;
        }
    }
    return end;
}

}  // namespace binquelm::fuzz
