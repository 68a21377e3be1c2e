#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/vector_paths.h"
#include "formats/quelm_hex/layout.h"
#include "formats/quelm_hex/options.h"
#include "io/file_io.h"

namespace binquelm {

// Writes Quelm hex records: Intel HEX with an extended linear address record (type 04) opening
// every 64 KiB block that has bytes to write, data records of up to 16 bytes, and an end-of-file
// record.
class QuelmHexWriter {
  public:
    static constexpr std::size_t kLineBytes = quelm_hex::kMaxRecordBytes;

    // sse2_records: a full record's sixteen bytes summed and written as digits sixteen at a time
    // with SSE2, which gives the same characters; only where this build has SSE2.
    QuelmHexWriter(TextOutputFile& output, CompressionOptions options,
                   bool sse2_records = VectorPathsOn())
        : output_(output), options_(options), sse2_records_(sse2_records) {}

    // Writes the records of block `index` and returns how many of its bytes remain once its
    // trailing 0xFF bytes are left out (all of them when that is not asked for).
    std::size_t WriteBlock(std::uint32_t index, std::span<const std::uint8_t> block);
    void WriteEndOfFile() { output_.WriteLine(quelm_hex::kEndOfFileRecord); }

  private:
    void WriteRecord(std::uint8_t type, std::uint16_t address, std::span<const std::uint8_t> data);
    // The data records of a block's first size bytes, each full one's data written by FullData.
    template <typename FullData>
    void WriteDataRecords(std::span<const std::uint8_t> block, std::size_t size);
    // Inline in the per-record loop: a call costs about a tenth of the record.
    template <typename FullData>
    [[gnu::always_inline]] inline void WriteFullDataRecord(std::uint16_t address,
                                                           const std::uint8_t* data);

    TextOutputFile& output_;
    const CompressionOptions options_;
    const bool sse2_records_;
};

}  // namespace binquelm
