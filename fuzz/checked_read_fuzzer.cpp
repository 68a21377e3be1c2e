// Differential: for any bytes and either text, the checked read (as check, info and a conversion
// with a watch read) stores the same image, reports the same output length and refuses the same
// line as the plain read of a conversion without a watch.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "check_fuzzing.h"
#include "image/image_bounds.h"
#include "job/converters.h"
#include "job/status_line.h"

namespace {

using namespace binquelm;

struct PlainRead {
    std::vector<std::uint8_t> image;
    std::vector<std::uint8_t> output;
    std::uint64_t refused_line = 0;  // 0: not refused
};

const std::string& OutputPath() {
    static const std::string path = [] {
        std::string dir = (std::filesystem::temp_directory_path() / "binquelm-fuzz-XXXXXX").string();
        if (::mkdtemp(dir.data()) == nullptr) std::abort();
        return dir + "/out.bin";
    }();
    return path;
}

PlainRead ReadPlain(ContentKind kind, const std::string& input) {
    SilentStatusLine status;
    ConversionJob job;
    job.direction = kind == ContentKind::kQuelmHex ? direction::kQuelmHexToBin
                                                   : direction::kStdHexToBin;
    job.input_path = input;
    job.output_path = OutputPath();
    job.status = &status;
    PlainRead read;
    try {
        RunConversion(job);
    } catch (const DataOutsideImage& refusal) {
        read.refused_line = refusal.line();
    }
    const auto image = MemoryImage();
    read.image.assign(image.begin(), image.end());
    if (read.refused_line == 0) {
        std::ifstream output(job.output_path, std::ios::binary);
        read.output.assign(std::istreambuf_iterator<char>(output), {});
    }
    return read;
}

void Compare(ContentKind kind, const std::uint8_t* data, std::size_t size) {
    fuzz::MemoryFile file(data, size);
    const PlainRead plain = ReadPlain(kind, file.path());
    ReadWatch watch(ReadWatch::Output::kNone);
    ReadTextWithCheck(kind, file.path(), watch);
    const auto image = MemoryImage();
    if (std::memcmp(image.data(), plain.image.data(), image.size()) != 0) std::abort();
    if (watch.refused != (plain.refused_line != 0)) std::abort();
    if (watch.refused) {
        if (watch.lines != plain.refused_line) std::abort();
        return;
    }
    if (watch.output_length != plain.output.size()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Compare(ContentKind::kQuelmHex, data, size);
    Compare(ContentKind::kHexDump, data, size);
    return 0;
}
