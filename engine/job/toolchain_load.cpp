#include "job/toolchain_load.h"

#include "formats/load/outside_image.h"
#include "formats/load/readers.h"
#include "formats/quelm_hex/reader.h"
#include "image/memory_image.h"
#include "io/io_error.h"

namespace binquelm {

namespace {

LoadReport Read(StartedInput& input, ContentKind kind, std::uint64_t base,
                StatusLine* read_progress) {
    const auto image = MemoryImage();
    if (kind == ContentKind::kElf) {
        if (!input.file.Size()) throw ConversionError(ElfOnStreamText());
        return ReadElf(input.file, base, image);
    }
    const std::optional<std::uint64_t> size = input.file.Size();
    TextInputFile text(std::move(input));
    if (read_progress != nullptr && size) {
        text.OnRead([read_progress, total = *size](std::uint64_t bytes_read) {
            read_progress->Report(
                {.done = bytes_read, .total = total, .repaint = Repaint::kStatusLine});
        });
    }
    return kind == ContentKind::kSRecord ? ReadSRecords(text, base, image)
                                         : ReadIntelHex(text, base, image);
}

}  // namespace

std::string FirstFaultSummary(const std::vector<LoadFault>& faults) {
    std::size_t errors = 0;
    for (const LoadFault& fault : faults)
        errors += !fault.warning;
    for (const LoadFault& fault : faults) {
        if (fault.warning) continue;
        std::string text = fault.Framed();
        if (errors == 2) text += " (and 1 more fault)";
        if (errors > 2) text += " (and " + std::to_string(errors - 1) + " more faults)";
        return text;
    }
    return "no faults";
}

ToolchainLoad LoadToolchainFile(StartedInput input, ContentKind kind, std::uint64_t base,
                                StatusLine* read_progress) {
    ToolchainLoad load;
    static_cast<LoadReport&>(load) = Read(input, kind, base, read_progress);
    load.output_length = SmallestStandardSize(load.extent);
    if (load.outside_image) load.outside_image_text = OutsideImageText(load);
    return load;
}

}  // namespace binquelm
