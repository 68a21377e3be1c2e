#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "formats/load/load_report.h"
#include "image/memory_image.h"
#include "io/file_io.h"
#include "io/native_file.h"

namespace binquelm {

// The strict readers of the files a toolchain writes. Each fills the whole image with 0xFF, then
// lays every byte the file stores at its address minus base, and reads the whole file even past
// its faults, so that the report lists every fault and every address range. They throw only for
// a failed read of the file itself (IoError); faults of the content are in the report, and a
// report with errors must not be converted.

// Intel HEX: record types 00 to 05, with segment (02) and linear (04) addressing.
LoadReport ReadIntelHex(TextInputFile& input, std::uint64_t base,
                        std::span<std::uint8_t, kMemoryImageSize> image);

// Motorola S-records: S0 to S3, S5 to S9.
LoadReport ReadSRecords(TextInputFile& input, std::uint64_t base,
                        std::span<std::uint8_t, kMemoryImageSize> image);

// ELF, 32- and 64-bit, either byte order, read from a file that can be read at any offset (not a
// stream); the sections that are loaded, at the address where they are loaded into flash.
LoadReport ReadElf(NativeFile& file, std::uint64_t base,
                   std::span<std::uint8_t, kMemoryImageSize> image);

// Why an ELF on a stream is refused, the same wherever it is (ReadElf's own refusal included).
std::string ElfOnStreamText();

}  // namespace binquelm
