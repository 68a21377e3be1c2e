#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/srecord/writer.h"
#include "image/address_image.h"
#include "job/conversion_job.h"
#include "kinds/input_kind.h"
#include "kinds/sniffing.h"

namespace binquelm {

// What the merge of several inputs into one flash image is asked to do: the inputs and where
// they go, what happens where two meet, what is cut away, what fills the gaps, the CRCs and
// checksums written into the image, and the output. The command line and a recipe file both
// make one; the merge itself (merge.h) knows neither.

// One input. A binary file names its address; a kind that carries addresses (Intel HEX,
// S-records, ELF) may be moved; Quelm hex and a hex dump start at the base, or at `at`.
struct MergeInput {
    std::string path;
    std::optional<ContentKind> kind;  // none: recognised from the content
    std::optional<std::uint64_t> at;  // where its offset 0 goes (a binary file, Quelm hex, dump)
    std::int64_t shift = 0;           // added to every address it carries
    std::optional<ByteRange> range;   // only its bytes inside, after the shift
    std::string shown_as;             // how messages name it: as the user wrote it
};

enum class OverlapPolicy {
    kError,    // any byte two inputs store is an error
    kSame,     // the same value twice is fine; different values are an error
    kLater,    // the later input's byte wins
    kEarlier,  // the earlier input's byte stays
};

struct MergeFill {
    std::uint8_t byte = 0xFF;
    std::optional<ByteRange> range;  // none: from the lowest data byte to the highest
};

// A CRC or checksum over range, written at `at` in the image.
struct MergeChecksum {
    std::string algorithm;  // a name checksum::FindAlgorithm takes
    ByteRange range;
    std::uint64_t at = 0;
    bool big_endian = false;
    std::string shown_as;  // as the user wrote it, for messages
};

struct MergePlan {
    std::vector<MergeInput> inputs;
    std::uint64_t base = 0;  // the address of the image's offset 0
    OverlapPolicy overlap = OverlapPolicy::kError;
    std::vector<ByteRange> crop;     // keep only what lies inside these (none: keep all)
    std::vector<ByteRange> exclude;  // drop what lies inside these
    std::optional<MergeFill> fill;
    std::vector<MergeChecksum> checksums;
    std::optional<std::uint64_t> start_address;  // named; otherwise the inputs'
    OutputForm form = OutputForm::kQuelmHex;
    std::string output;
    CompressionOptions options;  // Quelm hex
    SRecordLayout srecords;      // S-records
};

}  // namespace binquelm
