#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "io/file_io.h"
#include "job/conversion_job.h"

namespace binquelm {

// Writes Quelm hex records: Intel HEX with an extended linear address record (type 04) opening
// every 64 KiB block that has bytes to write, data records of up to 16 bytes, and an end-of-file
// record.
class QuelmHexWriter {
  public:
    static constexpr std::size_t kLineBytes = 16;
    static constexpr std::uint8_t kErased = 0xFF;
    static constexpr std::uint8_t kDataRecord = 0x00;
    static constexpr std::uint8_t kExtendedLinearAddressRecord = 0x04;
    static constexpr std::string_view kEndOfFileRecord = ":00000001FF";

    // :LLAAAATT<data>CC  count, offset in the block, type, two digits a data byte, checksum
    static constexpr std::size_t kRecordHeadChars = 1 + 2 + 4 + 2;
    static constexpr std::size_t kMaxRecordChars = kRecordHeadChars + 2 * kLineBytes + 2;

    QuelmHexWriter(TextOutputFile& output, CompressionOptions options)
        : output_(output), options_(options) {}

    // Writes the records of block `index` and returns how many of its bytes remain once its
    // trailing 0xFF bytes are left out (all of them when that is not asked for).
    std::size_t WriteBlock(std::uint32_t index, std::span<const std::uint8_t> block);
    void WriteEndOfFile() { output_.WriteLine(kEndOfFileRecord); }

  private:
    void WriteRecord(std::uint8_t type, std::uint16_t address, std::span<const std::uint8_t> data);
    void WriteFullDataRecord(std::uint16_t address, const std::uint8_t* data);

    TextOutputFile& output_;
    const CompressionOptions options_;
};

}  // namespace binquelm
