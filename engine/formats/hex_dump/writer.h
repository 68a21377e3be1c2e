#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "formats/hex_dump/layout.h"
#include "io/file_io.h"

namespace binquelm {

// Writes hex dump lines: the offset, the bytes in hexadecimal and the bytes as characters.
class HexDumpWriter {
  public:
    static constexpr std::size_t kLineBytes = hex_dump::kLineBytes;

    explicit HexDumpWriter(TextOutputFile& output) : output_(output) {}

    // Writes the line of up to 16 bytes that start at `offset` in the input. A short line keeps
    // its byte column at full width, so its characters still start in the character column.
    void WriteLine(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
        if (bytes.size() >= kLineBytes) {
            WriteFullLine(offset, bytes.data());
        } else {
            WriteShortLine(offset, bytes);
        }
    }

  private:
    void WriteFullLine(std::uint64_t offset, const std::uint8_t* bytes);
    void WriteShortLine(std::uint64_t offset, std::span<const std::uint8_t> bytes);

    TextOutputFile& output_;
};

}  // namespace binquelm
