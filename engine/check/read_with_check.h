#pragma once

#include <string>

#include "check/read_watch.h"
#include "io/file_io.h"

namespace binquelm {

enum class TextKind { kQuelmHex, kHexDump };

// Reads the text at path with its converter, as a conversion reads it, but creates no output:
// the image is left in MemoryImage(), and watch holds the check's findings, the bytes stored and
// the length the output would have. Fails like the conversion for a file that cannot be read.
void ReadTextWithCheck(TextKind kind, const std::string& path, ReadWatch& watch);

// The same for an input whose start is read already, which the read begins with.
void ReadTextWithCheck(TextKind kind, StartedInput input, ReadWatch& watch);

}  // namespace binquelm
