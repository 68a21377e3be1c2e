#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "base/vector_paths.h"
#include "formats/hex_dump/layout.h"
#include "io/file_io.h"

namespace binquelm {

// Writes hex dump lines: the offset, the bytes in hexadecimal and the bytes as characters.
class HexDumpWriter {
  public:
    static constexpr std::size_t kLineBytes = hex_dump::kLineBytes;

    // byte_shuffles: the full line's byte column placed by SSSE3 byte shuffles, which give the
    // same characters; only where the processor has them. Without them, the full line's character
    // column is made sixteen bytes at a time with SSE2 where VectorPathsOn(), else eight at a time.
    explicit HexDumpWriter(TextOutputFile& output,
                           bool byte_shuffles = HasByteShuffles() && VectorPathsOn())
        : output_(output),
          full_line_(byte_shuffles     ? FullLine::kByteShuffles
                     : VectorPathsOn() ? FullLine::kSse2Characters
                                       : FullLine::kPlain) {}

    // Whether this processor has the SSSE3 byte shuffles (and this build can use them).
    static bool HasByteShuffles();

    // Writes the line of up to 16 bytes that start at `offset` in the input. A short line keeps
    // its byte column at full width, so its characters still start in the character column.
    void WriteLine(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
        if (bytes.size() >= kLineBytes) {
            WriteFullLine(offset, bytes.data());
        } else {
            WriteShortLine(offset, bytes);
        }
    }

    // Writes a block as lines from offset on, the last one short where the block ends inside it;
    // line_written(offset after the line, the line's size) is called after each. Returns the offset
    // after the block.
    template <typename LineWritten>
    std::uint64_t WriteBlock(std::uint64_t offset, std::span<const std::uint8_t> block,
                             LineWritten&& line_written) {
        for (std::size_t at = 0; at < block.size(); at += kLineBytes) {
            const std::size_t size = std::min(kLineBytes, block.size() - at);
            WriteLine(offset, block.subspan(at, size));
            offset += size;
            line_written(offset, size);
        }
        return offset;
    }
    std::uint64_t WriteBlock(std::uint64_t offset, std::span<const std::uint8_t> block) {
        return WriteBlock(offset, block, [](std::uint64_t, std::size_t) {});
    }

  private:
    void WriteFullLine(std::uint64_t offset, const std::uint8_t* bytes);
    void WriteShortLine(std::uint64_t offset, std::span<const std::uint8_t> bytes);

    // How a full line is made; the twins give the same characters.
    enum class FullLine { kPlain, kSse2Characters, kByteShuffles };

    TextOutputFile& output_;
    const FullLine full_line_;
};

}  // namespace binquelm
