// Hex dump to binary: each line's sixteen bytes are laid into the image at its address, and the
// image is written up to the highest line's end. The last line count stays on the status line.

#include <cstddef>
#include <cstdint>

#include "formats/hex_dump/check.h"
#include "formats/hex_dump/reader.h"
#include "io/file_io.h"
#include "job/converters.h"
#include "job/text_kinds.h"
#include "job/text_to_image.h"

namespace binquelm {

void StdHexToBin(const ConversionJob& job) {
    ReadTextIntoImage<HexDumpText>(job);
}

}  // namespace binquelm
