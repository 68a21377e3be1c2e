// Binary file to hex dump: sixteen bytes a line with the offset, the bytes in hexadecimal and the
// bytes as characters.

#include <algorithm>
#include <cstdint>
#include <optional>

#include "formats/hex_dump/writer.h"
#include "image/memory_image.h"
#include "io/file_io.h"
#include "job/converters.h"
#include "job/status_line.h"

namespace binquelm {

void BinToStdHex(const ConversionJob& job) {
    BinaryInputFile input(OpenJobInput(job));
    TextOutputFile output(CreateJobOutput(job, FileKind::kText, input.Identity()));
    // A stream's size is not known beforehand: it shows no per cent.
    const std::optional<std::uint64_t> input_size = input.Size();
    job.status->Report(
        {.stage = ProgressStage::kWaiting, .total = input_size, .repaint = Repaint::kWindow});

    // Every read but the last fills the whole block, a multiple of 16 bytes, so lines never
    // straddle two blocks.
    const auto block = MemoryImage().first<kBlockSize>();
    HexDumpWriter writer(output);
    std::uint64_t offset = 0;
    while (!input.AtEnd()) {
        const std::size_t read = input.Read(block.data(), block.size());
        offset = writer.WriteBlock(offset, block.first(read),
                                   [&](std::uint64_t written, std::size_t line_size) {
                                       // A short last line shows no per cent.
                                       if (line_size == HexDumpWriter::kLineBytes && input_size) {
                                           job.status->Report({.done = written,
                                                               .total = input_size,
                                                               .bytes_read = input.Consumed(),
                                                               .repaint = Repaint::kStatusLine});
                                       }
                                   });
    }
    job.status->Report(
        {.stage = ProgressStage::kReady, .total = input_size, .bytes_read = input.Consumed()});
    input.Close();
    output.Close();
}

}  // namespace binquelm
