#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "findings/findings.h"
#include "findings/read_watch.h"
#include "image/address_image.h"
#include "image/flash_bytes.h"
#include "image/stored_bytes.h"
#include "io/file_io.h"
#include "job/input_read.h"
#include "job/toolchain_load.h"
#include "kinds/sniffing.h"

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

}  // namespace binquelm
