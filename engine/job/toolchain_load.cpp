#include "job/toolchain_load.h"

#include "formats/load/outside_image.h"
#include "formats/load/readers.h"
#include "formats/quelm_hex/reader.h"
#include "image/memory_image.h"
#include "io/io_error.h"

namespace binquelm {

namespace {

// quelm-to-bin's padding, so that to-bin of any input writes the sizes a programmer expects.
std::size_t PaddedLength(std::uint64_t extent) {
    for (std::size_t size : QuelmHexReader::kStandardSizes) {
        if (extent < size) return size;
    }
    return kMemoryImageSize;
}

LoadReport Read(StartedInput& input, ContentKind kind, std::uint64_t base) {
    const auto image = MemoryImage();
    if (kind == ContentKind::kElf) {
        if (!input.file.Size()) throw ConversionError(ElfOnStreamText());
        return ReadElf(input.file, base, image);
    }
    TextInputFile text(std::move(input));
    return kind == ContentKind::kSRecord ? ReadSRecords(text, base, image)
                                         : ReadIntelHex(text, base, image);
}

}  // namespace

std::string LoadNote::Framed() const {
    return line == 0 ? text : "line " + std::to_string(line) + ": " + text;
}

bool ToolchainLoad::HasErrors() const {
    for (const LoadNote& note : notes)
        if (!note.warning) return true;
    return false;
}

std::string FirstFaultSummary(const std::vector<LoadNote>& notes) {
    std::size_t errors = 0;
    for (const LoadNote& note : notes)
        errors += !note.warning;
    for (const LoadNote& note : notes) {
        if (note.warning) continue;
        std::string text = note.Framed();
        if (errors == 2) text += " (and 1 more fault)";
        if (errors > 2) text += " (and " + std::to_string(errors - 1) + " more faults)";
        return text;
    }
    return "no faults";
}

std::string ElfOnStreamText() {
    return "an ELF file is read at the offsets its headers give, which a stream (standard input, "
           "a pipe) cannot do; name the file itself";
}

ToolchainLoad LoadToolchainFile(StartedInput input, ContentKind kind, std::uint64_t base) {
    const LoadReport report = Read(input, kind, base);
    ToolchainLoad load;
    for (const AddressRange& range : report.ranges)
        load.ranges.emplace_back(range.first, range.last);
    load.data_bytes = report.data_bytes;
    load.output_length = PaddedLength(report.extent);
    load.start_text = report.start_text;
    load.header = report.header;
    for (const LoadedSection& section : report.sections)
        load.sections.push_back({section.name, section.address, section.size});
    for (const LoadFault& fault : report.faults)
        load.notes.push_back({fault.line, fault.kind, fault.text, fault.warning});
    if (report.outside_image) load.outside_image = OutsideImageText(report);
    return load;
}

}  // namespace binquelm
