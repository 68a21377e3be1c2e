#include "check/toolchain_image.h"

#include "image/memory_image.h"

namespace binquelm {

ImageKind ImageKindOf(InputKind kind) {
    switch (kind) {
        case InputKind::kHexDump:
            return ImageKind::kHexDump;
        case InputKind::kQuelmHex:
            return ImageKind::kQuelmHex;
        case InputKind::kIntelHex:
            return ImageKind::kIntelHex;
        case InputKind::kSRecords:
            return ImageKind::kSRecords;
        case InputKind::kElf:
            return ImageKind::kElf;
        case InputKind::kBinary:
            break;
    }
    return ImageKind::kBinary;
}

InputKind InputKindOf(ImageKind kind) {
    switch (kind) {
        case ImageKind::kHexDump:
            return InputKind::kHexDump;
        case ImageKind::kQuelmHex:
            return InputKind::kQuelmHex;
        case ImageKind::kIntelHex:
            return InputKind::kIntelHex;
        case ImageKind::kSRecords:
            return InputKind::kSRecords;
        case ImageKind::kElf:
            return InputKind::kElf;
        case ImageKind::kBinary:
            break;
    }
    return InputKind::kBinary;
}

ToolchainImage ReadToolchainImage(StartedInput input, ImageKind kind, std::uint64_t base) {
    ToolchainImage read;
    read.load = LoadToolchainFile(std::move(input), InputKindOf(kind), base);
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
