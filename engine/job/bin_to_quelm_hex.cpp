// Binary file to Quelm hex: Intel HEX with one extended linear address record (type 04) for every
// 64 KiB block that has bytes to write, and optional leaving-out of trailing 0xFF bytes.

#include <cstdint>
#include <span>
#include <string>

#include "base/hex_codec.h"
#include "formats/quelm_hex/writer.h"
#include "image/memory_image.h"
#include "io/file_io.h"
#include "io/io_error.h"
#include "job/converters.h"
#include "job/status_line.h"

namespace binquelm {

namespace {

std::string LimitText(std::uint64_t largest) {
    return std::to_string(largest) + " bytes" +
           (largest == kLargestQuelmHexInput ? " (4 GiB - 1)" : "") +
           " can be converted to Quelm hex";
}

std::string TooLargeText(std::uint64_t size, std::uint64_t largest) {
    return "The input file holds " + std::to_string(size) + " bytes; at most " + LimitText(largest);
}

}  // namespace

std::string TooLongStreamText(std::uint64_t largest) {
    return "The input holds more than " + std::to_string(largest) + " bytes; at most " +
           LimitText(largest);
}

void BinToQuelmHex(const ConversionJob& job) {
    BinaryInputFile input(OpenJobInput(job));
    const std::optional<std::uint64_t> size = input.Size();
    const std::uint64_t largest = LargestQuelmHexInput();
    if (size && *size > largest) throw ConversionError(TooLargeText(*size, largest));
    TextOutputFile output(CreateJobOutput(job, FileKind::kText, input.Identity()));

    const auto block = MemoryImage().first<kBlockSize>();
    QuelmHexWriter writer(output, job.options);
    for (std::uint32_t index = 0; !input.AtEnd(); ++index) {
        const std::size_t read = input.Read(block.data(), block.size());
        if (read == 0) break;  // a stream that ended on a block boundary
        if (!size && input.Consumed() > largest) {
            // What was converted so far is kept, as after a failure in writing.
            output.Close();
            throw ConversionError(TooLongStreamText(largest));
        }
        const std::size_t kept = writer.WriteBlock(index, block.first(read));
        // A stream's size is not known beforehand: it shows no per cent.
        if (size) {
            job.status->Report({.done = std::uint64_t{index} * kBlockSize + kept,
                                .total = size,
                                .bytes_read = input.Consumed(),
                                .repaint = Repaint::kWindow});
        }
    }
    writer.WriteEndOfFile();
    job.status->Report(
        {.stage = ProgressStage::kReady, .total = size, .bytes_read = input.Consumed()});
    input.Close();
    output.Close();
}

}  // namespace binquelm
