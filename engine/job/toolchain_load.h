#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/load/load_report.h"
#include "formats/load/readers.h"
#include "io/file_io.h"
#include "job/status_line.h"
#include "kinds/input_kind.h"

namespace binquelm {

// What the strict read of an Intel HEX, S-record or ELF file gave, in the terms its users need:
// the commands show it, the to-* directions convert the image it leaves in MemoryImage().

// The reader's report, and what it means for the image written from it.
struct ToolchainLoad : LoadReport {
    // How many leading image bytes to-bin writes: the extent padded to 512 KiB, 1 MiB or 2 MiB.
    std::size_t output_length = 0;
    // Why some data was not placed in the image, with the --base that fits; empty if all was.
    std::string outside_image_text;
};

// Reads the whole input with the strict reader of kind (Intel HEX, S-records or ELF), laying its
// bytes at address - base into MemoryImage(). An ELF is read at the offsets its tables give, so
// a stream is refused (ConversionError) before anything is read past its start. A text of known
// size read with a read_progress reports on it the per cent read, at every read from the file.
ToolchainLoad LoadToolchainFile(StartedInput input, ContentKind kind, std::uint64_t base,
                                StatusLine* read_progress = nullptr);

// The first fault framed with its line, and how many more there are: "line 2: TEXT (and 1 more
// fault)".
std::string FirstFaultSummary(const std::vector<LoadFault>& faults);

}  // namespace binquelm
