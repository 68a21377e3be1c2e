#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "check/findings.h"
#include "check/sniffing.h"
#include "check/stored_bytes.h"
#include "io/file_io.h"

namespace binquelm {

// What a file programs into flash, read as the conversion would read it.
struct FlashImage {
    ContentKind kind = ContentKind::kBinary;
    // The conversion's output (the file itself for a binary file).
    std::vector<std::uint8_t> bytes;
    // The bytes some record or line stored (every byte of a binary file).
    std::vector<AddressRange> data_ranges;
    std::uint64_t data_bytes = 0;
    // What a check of a text found (nothing for a binary file).
    Findings findings;
};

// Reads the first bytes of an open file, enough to tell what it is (SniffContent(input.head));
// ReadFlashImage goes on after them.
StartedInput StartFlashInput(NativeFile file);

// The kind a file is read as: Quelm hex, a hex dump, S-records or ELF when it looks like one, a
// binary file otherwise.
ContentKind RecogniseFile(const Sniff& sniff);

// Reads the whole input, its start included, as the conversion of its kind reads it: a binary
// file, Quelm hex or a hex dump (the toolchains' kinds: ReadToolchainImage).
FlashImage ReadFlashImage(StartedInput input, ContentKind kind);

// CRC-32 with the IEEE polynomial, as zlib and flash programmers give it.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes);

// The address ranges where two images differ; a byte one image does not reach counts as 0xFF,
// as erased flash reads.
std::vector<AddressRange> DifferingRanges(std::span<const std::uint8_t> a,
                                          std::span<const std::uint8_t> b);

// A byte of an image, 0xFF beyond its end.
inline std::uint8_t FlashByte(std::span<const std::uint8_t> image, std::int64_t address) {
    return address < static_cast<std::int64_t>(image.size())
               ? image[static_cast<std::size_t>(address)]
               : 0xFF;
}

}  // namespace binquelm
