// Differential: for any bytes and either text, the checked read (as check, info and a conversion
// with a watch read) stores the same image, reports the same output length and refuses the same
// line as the plain read of a conversion without a watch.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "check_fuzzing.h"
#include "fuzz_support.h"
#include "image/image_bounds.h"
#include "job/converters.h"
#include "job/status_line.h"

namespace {

using namespace binquelm;

// What the plain read left: the image up to where it is erased to its end (the start kept in
// PlainImageStart()), the output's size, and the line refused, if any.
struct PlainRead {
    std::size_t image_end = 0;
    std::uint64_t output_size = 0;
    std::uint64_t refused_line = 0;  // 0: not refused
};

std::uint8_t* PlainImageStart() {
    static std::uint8_t* const start = new std::uint8_t[kMemoryImageSize];
    return start;
}

// The conversion's output, a file in memory that each conversion replaces.
const std::string& OutputPath() {
    static const fuzz::MemoryFile output(nullptr, 0);
    return output.path();
}

PlainRead ReadPlain(ContentKind kind, const std::string& input) {
    SilentStatusLine status;
    ConversionJob job;
    job.direction =
        kind == ContentKind::kQuelmHex ? direction::kQuelmHexToBin : direction::kStdHexToBin;
    job.input_path = input;
    job.output_path = OutputPath();
    job.status = &status;
    PlainRead read;
    try {
        RunConversion(job);
    } catch (const DataOutsideImage& refusal) {
        read.refused_line = refusal.line();
    }
    // Only the image's start is kept: comparing and copying the whole 2 MiB twice a run made
    // this the slowest fuzzer by far.
    const auto image = MemoryImage();
    read.image_end = fuzz::ErasedFrom(image);
    std::memcpy(PlainImageStart(), image.data(), read.image_end);
    if (read.refused_line == 0) read.output_size = std::filesystem::file_size(job.output_path);
    return read;
}

void Compare(ContentKind kind, const std::uint8_t* data, std::size_t size) {
    fuzz::MemoryFile file(data, size);
    const PlainRead plain = ReadPlain(kind, file.path());
    ReadWatch watch(ReadWatch::Output::kNone);
    ReadTextWithCheck(kind, file.path(), watch);
    const auto image = MemoryImage();
    if (fuzz::ErasedFrom(image) != plain.image_end ||
        std::memcmp(image.data(), PlainImageStart(), plain.image_end) != 0)
        std::abort();
    if (watch.refused != (plain.refused_line != 0)) std::abort();
    if (watch.refused) {
        if (watch.lines != plain.refused_line) std::abort();
        return;
    }
    if (watch.output_length != plain.output_size) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Compare(ContentKind::kQuelmHex, data, size);
    Compare(ContentKind::kHexDump, data, size);
    return 0;
}
