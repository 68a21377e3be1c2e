#pragma once

#include <string>

#include "findings/read_watch.h"
#include "io/file_io.h"
#include "kinds/sniffing.h"

namespace binquelm {

// Reads the text at path (kind: ContentKind::kQuelmHex or kHexDump) with its converter, as a
// conversion reads it, but creates no output: the image is left in MemoryImage(), and watch holds
// the check's findings, the bytes stored and the length the output would have. Fails like the
// conversion for a file that cannot be read.
void ReadTextWithCheck(ContentKind kind, const std::string& path, ReadWatch& watch);

// The same for an input whose start is read already, which the read begins with.
void ReadTextWithCheck(ContentKind kind, StartedInput input, ReadWatch& watch);

}  // namespace binquelm
