// Hex dump to binary: each line's sixteen bytes are laid into the image at its address, and the
// image is written up to the highest line's end. The last line count stays on the status line.

#include <cstddef>
#include <cstdint>

#include "formats/hex_dump/check.h"
#include "formats/hex_dump/reader.h"
#include "io/file_io.h"
#include "job/converters.h"
#include "job/text_to_image.h"

namespace binquelm {

namespace {

struct HexDumpText {
    using Reader = HexDumpReader;
    using Check = HexDumpCheck;

    static constexpr std::uint64_t kLinesPerProgress = 1;
    static constexpr bool kReportsReady = false;

    // The reader takes the line in pieces and shows the check its start.
    static bool ReadLine(TextInputFile& input, Reader& reader, Check&) {
        if (!input.ReadLine(reader)) return false;
        reader.FinishLine();
        return true;
    }
    static std::size_t OutputLength(const Reader& reader) { return reader.extent(); }
};

}  // namespace

void StdHexToBin(const ConversionJob& job) {
    ReadTextIntoImage<HexDumpText>(job);
}

}  // namespace binquelm
