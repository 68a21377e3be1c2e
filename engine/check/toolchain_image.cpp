#include "check/toolchain_image.h"

#include "image/memory_image.h"

namespace binquelm {

ToolchainImage ReadToolchainImage(StartedInput input, ContentKind kind, std::uint64_t base) {
    ToolchainImage read;
    read.load = LoadToolchainFile(std::move(input), kind, base);
    read.image.kind = kind;
    if (!read.Converts()) return read;
    const auto bytes = MemoryImage().first(read.load.output_length);
    read.image.bytes.assign(bytes.begin(), bytes.end());
    read.image.data_bytes = read.load.data_bytes;
    for (const auto& [first, last] : read.load.ranges) {
        read.image.data_ranges.push_back(
            {static_cast<std::int64_t>(first - base), static_cast<std::int64_t>(last - base)});
    }
    return read;
}

}  // namespace binquelm
