#include "report/flash_image.h"

#include <algorithm>
#include <limits>

#include "image/memory_image.h"
#include "io/file_io.h"

namespace binquelm {

StartedInput StartFlashInput(NativeFile file) {
    return StartInput(std::move(file), kSniffBytes);
}

ContentKind RecogniseFile(const Sniff& sniff) {
    return RecogniseKind(sniff).value_or(ContentKind::kBinary);
}

namespace {

FlashImage ReadBinary(StartedInput input) {
    FlashImage image;
    image.bytes = ReadAllBytes(std::move(input));
    image.data_bytes = image.bytes.size();
    if (!image.bytes.empty())
        image.data_ranges.push_back({0, static_cast<std::int64_t>(image.bytes.size()) - 1});
    return image;
}

}  // namespace

FlashImage ReadFlashImage(StartedInput input, const InputRequest& request) {
    if (request.kind == ContentKind::kBinary) return ReadBinary(std::move(input));
    ReadWatch watch;
    InputRead read = ReadInput(std::move(input), request, watch);
    FlashImage image;
    image.kind = read.kind;
    if (read.load) {
        ToolchainLoad& load = *read.load;
        if (!load.HasErrors() && load.outside_image_text.empty()) {
            const auto bytes = MemoryImage().first(load.output_length);
            image.bytes.assign(bytes.begin(), bytes.end());
        }
        image.data_bytes = load.data_bytes;
        for (const auto& [first, last] : load.ranges) {
            image.data_ranges.push_back({static_cast<std::int64_t>(first - request.base),
                                         static_cast<std::int64_t>(last - request.base)});
        }
        image.load = std::move(load);
        return image;
    }
    const auto written = MemoryImage().first(std::min(watch.output_length, kMemoryImageSize));
    image.bytes.assign(written.begin(), written.end());
    image.data_ranges = watch.stored.Ranges();
    image.data_bytes = watch.stored.Count();
    image.findings = std::move(watch.findings);
    image.refusal = watch.refusal;
    return image;
}

}  // namespace binquelm
