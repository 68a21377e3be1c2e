#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "findings/findings.h"
#include "findings/read_watch.h"
#include "io/file_io.h"
#include "job/toolchain_load.h"
#include "kinds/sniffing.h"

namespace binquelm {

// Which kind to read an input as, and where its addresses start.
struct InputRequest {
    ContentKind kind = ContentKind::kBinary;  // recognised (RecogniseKind) or named
    bool named =
        false;  // named by the user: a ":" file named Quelm hex is read so, whatever it holds
    std::uint64_t base = 0;  // the address of image offset 0, for the kinds that carry addresses
    // Where a strict read of a text reports the per cent read; none: nowhere.
    StatusLine* read_progress = nullptr;
};

// What reading an input into MemoryImage() gave.
struct InputRead {
    // What it was read as: Quelm hex, a hex dump, Intel HEX, S-records or ELF.
    ContentKind kind = ContentKind::kQuelmHex;
    // The strict kinds' report; the text kinds report to the watch.
    std::optional<ToolchainLoad> load;
    // How many leading bytes of MemoryImage() make the image: the text's output length, or the
    // strict kinds' extent (0 where they would not convert).
    std::size_t extent = 0;
};

// The kind a file is read as when none is named: ELF, S-records, a ":" text of either dialect, a
// hex dump, or, for anything else, a binary file. Text of no kind (an HTML page, UTF-16,
// hexdump -C output) is none: reading it as a binary file would make hex of its characters.
std::optional<ContentKind> RecogniseKind(const Sniff& sniff);

// The kind a file is, read whole where its start cannot tell: a ":" file whose start shows only
// what Quelm hex holds is read to its end to see whether a later record makes it standard Intel
// HEX. None for text of no kind; the file is read, not converted (MemoryImage() is used).
std::optional<ContentKind> RecogniseFileKind(StartedInput input);

// Reads any input but a binary file into MemoryImage(), as a conversion reads its kind: Quelm hex
// and hex dumps forgivingly under the watch, the toolchains' kinds strictly. A ":" file whose
// start looked like Quelm hex is read as Quelm hex; should a later record show it to be standard
// Intel HEX (ReadWatch::standard_intel_hex), it is read again, strictly, as Intel HEX, unless
// Quelm hex was named. When quelm_reading is given, a ":" file read as Intel HEX is also read as
// Quelm hex, and what that read found is left there: how quelm-to-bin would take it.
InputRead ReadInput(StartedInput input, const InputRequest& request, ReadWatch& watch,
                    ReadWatch* quelm_reading = nullptr);

}  // namespace binquelm
