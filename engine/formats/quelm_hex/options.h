#pragma once

namespace binquelm {

// Which 0xFF bytes the Quelm hex writer leaves out. The defaults are the options dialog's.
struct CompressionOptions {
    bool OmitFFAtSegmentEnd = true;  // trailing 0xFF bytes of each 64 KiB block
    bool OmitFFAtLineEnd = false;    // trailing 0xFF bytes of each 16-byte line
};

}  // namespace binquelm
