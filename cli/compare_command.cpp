// binquelm-cli compare: whether two files program the same flash, each read as the conversion
// reads it; bytes an image does not reach count as erased (0xFF).

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "check/finding_texts.h"
#include "check/toolchain_image.h"
#include "command_support.h"
#include "commands.h"
#include "to_support.h"

namespace binquelm::cli {

namespace {

constexpr std::size_t kListedRanges = 10;
constexpr std::size_t kShownBytes = 8;

std::string FirstBytes(std::span<const std::uint8_t> image, const AddressRange& range) {
    std::vector<std::uint8_t> bytes;
    for (std::int64_t at = range.first; at <= range.last && bytes.size() < kShownBytes; ++at)
        bytes.push_back(FlashByte(image, at));
    std::string text = BytesText(bytes);
    if (range.last - range.first + 1 > static_cast<std::int64_t>(kShownBytes)) text += " ...";
    return text;
}

// A ":" file is read as standard Intel HEX, which is what a toolchain means by it; --as quelm
// reads one as quelm-to-bin does.
ContentKind Recognise(const std::string& head) {
    const ContentKind kind = RecogniseFile(SniffContent(head));
    return kind == ContentKind::kQuelmHex ? ContentKind::kIntelHex : kind;
}

// Why a side read strictly cannot be compared: its faults, or data outside the image.
std::string NotComparedText(const std::string& path, const ToolchainImage& read, ContentKind kind,
                            int side) {
    const std::string name = ShownName(path);
    const std::string option = side == 0 ? "--as-a" : "--as-b";
    std::string text = "binquelm-cli: " + name + ": ";
    if (read.load.HasErrors()) {
        text += FirstFaultSummary(read.load.faults);
        text += "; not compared; binquelm-cli check";
        text += kind == ContentKind::kIntelHex ? " --as ihex " : " ";
        text += name + " lists them";
    } else {
        text += read.load.outside_image_text;
    }
    if (kind == ContentKind::kIntelHex)
        text += "; if it is Quelm hex, " + option + " quelm reads it as quelm-to-bin does";
    return text;
}

}  // namespace

int RunCompare(std::vector<std::string>& arguments) {
    CLI::App app{
        "Tells whether two files program the same flash. Each is a binary file, a hex dump, "
        "Quelm hex, Intel HEX (what a \":\" file is read as), S-records or ELF, read as the "
        "conversion reads it; a byte an image does not hold counts as 0xFF "
        "(erased). Exit 0: the same bytes; 1: they differ (the ranges are listed); 2: a usage "
        "error or a file that cannot be read.",
        "binquelm-cli compare"};
    std::string paths[2];
    std::string as;
    std::string sides_as[2];
    std::optional<std::string> base_text;
    bool all = false;
    app.add_option("A", paths[0], "The first file, or - for standard input")->required();
    app.add_option("B", paths[1], "The second file, or - for standard input")->required();
    AddKindOption(app, as, true);
    AddKindOption(app, sides_as[0], true, "--as-a");
    AddKindOption(app, sides_as[1], true, "--as-b");
    app.add_option("--base", base_text,
                   "The address that becomes offset 0 of each side read as Intel HEX, S-records "
                   "or ELF (hex with 0x, or decimal)");
    app.add_flag("--all", all, "List every differing range, not only the first few");
    if (const auto exit = Parse(app, arguments)) return *exit;
    const auto base = BaseFromOption(base_text, "compare");
    if (!base) return kExitUsage;
    if (paths[0] == kStandardStream && paths[1] == kStandardStream) {
        PrintError(
            "binquelm-cli: A and B are both standard input, which can be read only once; "
            "name a file for one of them");
        return kExitUsage;
    }
    for (const auto& path : paths) {
        if (const auto exit = RequireFile(path)) return *exit;
    }

    std::optional<FlashImage> images[2];
    for (int i = 0; i < 2; ++i) {
        try {
            StartedInput input = OpenToDescribe(paths[i]);
            const std::string& word = sides_as[i].empty() ? as : sides_as[i];
            const ContentKind kind = KindFromWord(word).value_or(Recognise(input.head));
            if (!TakesBase(kind)) {
                images[i] = ReadFlashImage(std::move(input), kind);
                continue;
            }
            if (kind == ContentKind::kElf && !input.file.Size()) {
                PrintError("binquelm-cli: " + ShownName(paths[i]) + ": " + ElfOnStreamText());
                return kExitUsage;
            }
            ToolchainImage read = ReadToolchainImage(std::move(input), kind, *base);
            if (!read.Converts()) {
                PrintError(NotComparedText(paths[i], read, kind, i));
                return kExitUsage;
            }
            images[i] = std::move(read.image);
        } catch (const std::exception& failure) {
            return CannotRead(paths[i], failure);
        }
    }
    const auto& a = images[0]->bytes;
    const auto& b = images[1]->bytes;
    const std::vector<AddressRange> ranges = DifferingRanges(a, b);
    const char* names[2] = {"A", "B"};
    for (int i = 0; i < 2; ++i) {
        std::cout << names[i] << ": " << ShownName(paths[i]) << " (" << KindName(images[i]->kind)
                  << ", " << images[i]->bytes.size() << " bytes)\n";
    }
    if (ranges.empty()) {
        std::cout << "same: A and B program the same bytes (" << std::max(a.size(), b.size())
                  << " compared, 0xFF beyond the shorter one)\n";
        return 0;
    }
    std::uint64_t differing = 0;
    for (const auto& range : ranges)
        differing += static_cast<std::uint64_t>(range.last - range.first + 1);
    std::cout << "different: " << differing << (differing == 1 ? " byte" : " bytes") << " in "
              << ranges.size() << (ranges.size() == 1 ? " range" : " ranges") << '\n';
    const std::size_t listed = all ? ranges.size() : std::min(ranges.size(), kListedRanges);
    for (std::size_t i = 0; i < listed; ++i) {
        const auto& range = ranges[i];
        std::cout << "  " << RangeText(range.first, range.last) << ": A " << FirstBytes(a, range)
                  << ", B " << FirstBytes(b, range) << '\n';
    }
    if (listed < ranges.size())
        std::cout << "  ... and " << ranges.size() - listed << " more (--all lists every one)\n";
    return kExitFound;
}

}  // namespace binquelm::cli
