#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "check/findings.h"
#include "check/read_watch.h"
#include "check/sniffing.h"
#include "check/stored_bytes.h"
#include "image/address_image.h"
#include "io/file_io.h"
#include "job/input_read.h"
#include "job/toolchain_load.h"

namespace binquelm {

// What a file programs into flash, read as the conversion of its kind reads it: the one reading of
// info and compare.
struct FlashImage {
    ContentKind kind = ContentKind::kBinary;  // as read: a ":" file may turn out standard Intel HEX
    // The conversion's output: the file itself for a binary file, quelm-to-bin's or dump-to-bin's
    // output for a text, to-bin's image at the base for the strict kinds (empty where to-bin
    // would write nothing: faults, or data outside the image).
    std::vector<std::uint8_t> bytes;
    // The bytes some record or line stored (every byte of a binary file), as image offsets.
    std::vector<AddressRange> data_ranges;
    std::uint64_t data_bytes = 0;
    // What a check of a text found (nothing for a binary file or a strict kind).
    Findings findings;
    // Why the conversion refuses a text, in its words ("Line 2 puts a byte at ..."); empty when
    // it converts it.
    std::string refusal;
    // A strict kind's read: its faults, and every byte it stores at its own address.
    std::optional<ToolchainLoad> load;
};

// Reads the first bytes of an open file, enough to tell what it is (SniffContent(input.head));
// ReadFlashImage goes on after them.
StartedInput StartFlashInput(NativeFile file);

// The kind a file is read as by info and compare: what RecogniseKind makes of it, and a binary
// file where it recognises none.
ContentKind RecogniseFile(const Sniff& sniff);

// Reads the whole input, its start included, as the conversion of its kind reads it.
FlashImage ReadFlashImage(StartedInput input, const InputRequest& request);

// CRC-32 with the IEEE polynomial, as zlib and flash programmers give it.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes);

// The bytes a file programs, by address: an image's bytes from an origin, or every byte a
// toolchain's file stores; 0xFF where nothing is, as erased flash reads.
class FlashBytes {
  public:
    FlashBytes(std::span<const std::uint8_t> image, std::uint64_t origin)
        : image_(image), origin_(origin) {}
    explicit FlashBytes(const AddressImage& stored) : stored_(&stored) {}

    void Copy(std::uint64_t first, std::span<std::uint8_t> out) const;
    // The CRC-32 of the bytes first to last.
    std::uint32_t Crc32Of(const ByteRange& range) const;

  private:
    const AddressImage* stored_ = nullptr;
    std::span<const std::uint8_t> image_;
    std::uint64_t origin_ = 0;
};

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
