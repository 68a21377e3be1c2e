#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "image/address_image.h"
#include "io/io_error.h"
#include "job/merge_plan.h"
#include "job/status_line.h"

namespace binquelm {

// Several inputs laid into one flash image, as a MergePlan asks: every byte at its address with
// where it came from, ready to be shown as a map and written in any form.

// One range of the image and where its bytes came from.
struct MergeMapEntry {
    enum class Source { kInput, kFill, kChecksum };
    ByteRange range;
    Source source = Source::kInput;
    std::size_t input = 0;  // which, for kInput
    // "lines 2 to 34", "section .text", "offsets 0x0 to 0xFFF"; for a checksum, its algorithm,
    // value and range: "CRC-32/ISO-HDLC = 0x1A2B3C4D of 0x08000000 to 0x0801FFFB".
    std::string detail;
};

// Where two inputs stored the same addresses and the overlap policy decided whose bytes stay.
struct MergeOverlap {
    ByteRange range;
    std::size_t kept = 0;
    std::size_t dropped = 0;
    std::uint64_t differing = 0;  // bytes of the range whose values differ
};

struct MergeResult {
    AddressImage image;  // every byte of the image, at its address
    std::vector<MergeMapEntry> map;
    std::vector<MergeOverlap> overlaps;
    std::optional<std::uint64_t> start_address;
    std::string start_from;             // the input that gave it, or empty when named
    std::vector<std::string> warnings;  // each a sentence, naming the input it is about
};

// A merge that cannot be made as asked; what() says why, naming the inputs, their lines or
// sections and the addresses, both ends included.
class MergeRefused : public ConversionError {
  public:
    using ConversionError::ConversionError;
};

// Reads the inputs and lays them, cuts, fills and checksums into one image. Throws MergeRefused,
// or IoError for an input that cannot be read.
MergeResult Merge(const MergePlan& plan);

// The map, a line each: the image's ranges with where they came from, the overlaps decided and
// the start address, every range with both ends included.
std::vector<std::string> MergeMapLines(const MergePlan& plan, const MergeResult& result);

// Writes the image in the plan's form to its output, reporting on status as the conversions do.
void WriteMerged(const MergePlan& plan, const MergeResult& result, StatusLine& status);

}  // namespace binquelm
