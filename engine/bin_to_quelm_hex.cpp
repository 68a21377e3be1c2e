// Binary file to Quelm hex: Intel HEX with one extended linear address record (type 04) for every
// 64 KiB block that has bytes to write, and optional leaving-out of trailing 0xFF bytes.

#include <cstdint>
#include <span>
#include <string>

#include "converters.h"
#include "file_io.h"
#include "hex_codec.h"
#include "io_error.h"
#include "memory_image.h"
#include "quelm_hex_writer.h"
#include "status_texts.h"

namespace binquelm {

namespace {

// The block index is written as four digits, so 0x10000 blocks is as far as the format reaches.
constexpr std::uint64_t kLargestInput = 0xFFFFFFFF;

std::string TooLargeText(std::uint64_t size) {
    return "The input file holds " + std::to_string(size) + " bytes; at most " +
           std::to_string(kLargestInput) + " bytes (4 GiB - 1) can be converted to Quelm hex";
}

}  // namespace

void BinToQuelmHex(const ConversionJob& job) {
    BinaryInputFile input(job.inputPath);
    const std::uint64_t size = input.Size();
    if (size > kLargestInput) throw ConversionError(TooLargeText(size));
    TextOutputFile output(job.outputPath, input.Identity());

    const auto block = MemoryImage().first<kBlockSize>();
    QuelmHexWriter writer(output, job.options);
    PercentText percent(size);
    for (std::uint32_t index = 0; !input.AtEnd(); ++index) {
        const std::size_t read = input.Read(block.data(), block.size());
        const std::size_t kept = writer.WriteBlock(index, block.first(read));
        job.status->ShowAndRepaintWindow(percent.For(std::uint64_t{index} * kBlockSize + kept));
    }
    writer.WriteEndOfFile();
    job.status->Show(kReadyText);
    input.Close();
    output.Close();
}

}  // namespace binquelm
