#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/load/load_report.h"
#include "image/address_image.h"
#include "job/merge_plan.h"

namespace binquelm {

// One input of a merge, read: its bytes at the addresses they take in the merged image, and what
// names where each came from.
struct MergeSource {
    std::string name;
    AddressImage image;
    // The owners of its bytes at their addresses in the image: lines of a text (records or a
    // dump's lines), sections of an ELF (named in owner_names, owner 1 first). A binary file has
    // none: its bytes are named by their offsets from origin.
    std::vector<OwnedRange> owners;
    std::vector<std::string> owner_names;
    std::uint64_t origin = 0;
    std::optional<std::uint64_t> start_address;
    std::vector<std::string> warnings;

    // "lines 2 to 34", "section .text", "offsets 0x0 to 0xFFF": where the range's bytes came
    // from in the input.
    std::string Detail(const ByteRange& range) const;
};

// Reads an input as the plan says: its kind, where it goes, what of it is kept. Throws
// MergeRefused for an input that cannot be taken (faults, no address for a binary file, a kind no
// reader takes) and IoError for one that cannot be read.
MergeSource ReadMergeSource(const MergeInput& input, const MergePlan& plan);

// The image with every address moved by shift; bytes moved below 0 or past 2^64 - 1 are dropped.
AddressImage Shifted(const AddressImage& image, std::int64_t shift);

// Keeps only the bytes inside one of the ranges.
void KeepOnly(AddressImage& image, const std::vector<ByteRange>& ranges);

}  // namespace binquelm
