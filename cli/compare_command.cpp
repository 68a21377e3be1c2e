// binquelm-cli compare: whether two files program the same flash, each read as the conversion
// reads it; bytes an image does not reach count as erased (0xFF). A side that carries addresses
// (Intel HEX, S-records, ELF) is placed by them; a side read from offset 0 (a binary file, Quelm
// hex, a hex dump) at the base the other side is given.

#include <algorithm>
#include <array>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "base/hex_text.h"
#include "command_support.h"
#include "commands.h"
#include "findings/finding_texts.h"
#include "formats/load/outside_image.h"
#include "image/image_bounds.h"
#include "report/flash_image.h"
#include "to_support.h"

namespace binquelm::cli {

namespace {

constexpr std::size_t kListedRanges = 10;
constexpr std::size_t kShownBytes = 8;
constexpr std::array<const char*, 2> kSides = {"A", "B"};
constexpr std::array<const char*, 2> kBaseOptions = {"--base-a", "--base-b"};

// One side as compared: its bytes by offset from its base (by address where it has none).
struct Side {
    std::string path;
    std::string name;
    FlashImage image;
    std::optional<std::uint64_t> base;  // a side that carries addresses: the address of offset 0
    bool read_again = true;

    bool Addressed() const { return image.load.has_value(); }
    FlashBytes Bytes() const {
        return Addressed() ? FlashBytes(image.load->stored) : FlashBytes(image.bytes, 0);
    }
    // The offsets it holds bytes at: its image, or its data's span.
    std::optional<ByteRange> Extent() const {
        if (!Addressed()) {
            if (image.bytes.empty()) return std::nullopt;
            return ByteRange{0, image.bytes.size() - 1};
        }
        if (image.load->ranges.empty()) return std::nullopt;
        const std::uint64_t shift = base.value_or(0);
        return ByteRange{image.load->ranges.front().first - shift,
                         image.load->ranges.back().last - shift};
    }
};

// The bytes of a side at offset from to from + out.size() - 1.
void CopyAt(const Side& side, std::uint64_t from, std::span<std::uint8_t> out) {
    side.Bytes().Copy(from + (side.Addressed() ? side.base.value_or(0) : 0), out);
}

std::vector<ByteRange> Differences(const Side& a, const Side& b, const ByteRange& domain) {
    constexpr std::uint64_t kChunk = 64 * 1024;
    std::vector<std::uint8_t> left(kChunk), right(kChunk);
    std::vector<ByteRange> ranges;
    for (std::uint64_t at = domain.first;;) {
        const std::uint64_t rest = domain.last - at;
        const auto size = static_cast<std::size_t>(std::min(kChunk - 1, rest) + 1);
        CopyAt(a, at, std::span(left.data(), size));
        CopyAt(b, at, std::span(right.data(), size));
        for (std::size_t i = 0; i < size;) {
            const auto mismatch = std::mismatch(left.begin() + static_cast<std::ptrdiff_t>(i),
                                                left.begin() + static_cast<std::ptrdiff_t>(size),
                                                right.begin() + static_cast<std::ptrdiff_t>(i));
            i = static_cast<std::size_t>(mismatch.first - left.begin());
            if (i == size) break;
            std::size_t end = i;
            while (end < size && left[end] != right[end])
                ++end;
            const ByteRange found{at + i, at + end - 1};
            if (!ranges.empty() && ranges.back().last + 1 == found.first) {
                ranges.back().last = found.last;
            } else {
                ranges.push_back(found);
            }
            i = end;
        }
        if (rest < kChunk) break;
        at += size;
    }
    return ranges;
}

std::string FirstBytes(const Side& side, const ByteRange& range) {
    const std::size_t count = static_cast<std::size_t>(
        std::min<std::uint64_t>(range.last - range.first + 1, kShownBytes));
    std::vector<std::uint8_t> bytes(count);
    CopyAt(side, range.first, bytes);
    std::string text = BytesText(bytes);
    if (range.last - range.first + 1 > kShownBytes) text += " ...";
    return text;
}

// "(Quelm hex, 524288 bytes)", "(an ELF file, 332 data bytes at 0x08000000 to 0x0800014B)".
std::string Description(const Side& side) {
    const std::string kind = KindName(side.image.kind);
    if (!side.Addressed())
        return "(" + kind + ", " + std::to_string(side.image.bytes.size()) + " bytes)";
    const ToolchainLoad& load = *side.image.load;
    if (load.ranges.empty()) return "(" + kind + ", no data)";
    return "(" + kind + ", " + std::to_string(load.data_bytes) + " data bytes at " +
           AddressRangeText(load.ranges.front().first, load.ranges.back().last) + ")";
}

// What a check of the side found, in one line as info gives it; none when nothing.
std::optional<std::string> FindingsLine(const Side& side, const std::string& as) {
    const std::string check = "binquelm-cli check " + (as.empty() ? "" : "--as " + as + " ");
    const std::string where =
        side.read_again ? check + side.path + " lists them" : check + "lists them in a saved copy";
    if (side.Addressed()) {
        const std::size_t warnings = side.image.load->faults.size();
        if (warnings == 0) return std::nullopt;
        return std::to_string(warnings) + (warnings == 1 ? " warning; " : " warnings; ") + where;
    }
    if (side.image.findings.empty()) return std::nullopt;
    return side.image.findings.Summary(side.name) + "; " + where;
}

// Why a side read strictly cannot be compared; none when it can.
std::optional<std::string> NotCompared(const Side& side, int i, const std::string& as) {
    const std::string who = "binquelm-cli: " + std::string(kSides[i]) + ", " + side.name + ": ";
    if (!side.image.refusal.empty()) {
        return who + side.image.refusal + "; " +
               (side.image.kind == ContentKind::kQuelmHex ? "quelm-to-bin" : "dump-to-bin") +
               " refuses it, so it is not compared";
    }
    if (!side.Addressed()) return std::nullopt;
    const ToolchainLoad& load = *side.image.load;
    if (load.HasErrors()) {
        return who + FirstFaultSummary(load.faults) + "; not compared; binquelm-cli check " +
               (as.empty() ? "" : "--as " + as + " ") + side.name + " lists them";
    }
    if (load.ranges.empty()) return std::nullopt;
    const ByteRange span{load.ranges.front().first, load.ranges.back().last};
    if (side.base && span.first < *side.base) {
        return who + "data at " + AddressText(span.first) + " lies below the base " +
               AddressText(*side.base) + "; " + kBaseOptions[i] + " " +
               AddressText(FittingBase(span).value_or(span.first)) + " fits it";
    }
    return std::nullopt;
}

}  // namespace

int RunCompare(std::vector<std::string>& arguments) {
    CLI::App app{
        "Tells whether two files program the same flash. Each is a binary file, a hex dump, "
        "Quelm hex, Intel HEX, S-records or ELF, read as the conversion reads it; a byte an image "
        "does not hold counts as 0xFF (erased). Sides with addresses (Intel HEX, S-records, ELF) "
        "are placed by them, sides read from offset 0 at the base given. Exit 0: the same bytes; "
        "1: they differ (the ranges are listed); 2: a usage error or a file that cannot be "
        "read.",
        "binquelm-cli compare"};
    std::string paths[2];
    std::string as;
    std::string sides_as[2];
    std::optional<std::string> base_text;
    std::optional<std::string> side_base_texts[2];
    bool all = false;
    app.add_option("A", paths[0], "The first file, or - for standard input")->required();
    app.add_option("B", paths[1], "The second file, or - for standard input")->required();
    AddKindOption(app, as, true);
    AddKindOption(app, sides_as[0], true, "--as-a");
    AddKindOption(app, sides_as[1], true, "--as-b");
    app.add_option("--base", base_text,
                   "The address of offset 0 of a side read from offset 0, for each side that "
                   "carries addresses (Intel HEX, S-records, ELF): where the other side's bytes "
                   "start");
    app.add_option("--base-a", side_base_texts[0], "The same, for side A alone");
    app.add_option("--base-b", side_base_texts[1], "The same, for side B alone");
    app.add_flag("--all", all, "List every differing range, not only the first few");
    if (const auto exit = Parse(app, arguments)) return *exit;
    std::optional<std::uint64_t> bases[2];
    for (int i = 0; i < 2; ++i) {
        const std::optional<std::string>& text =
            side_base_texts[i] ? side_base_texts[i] : base_text;
        if (!text) continue;
        bases[i] = BaseFromOption(text, "compare", side_base_texts[i] ? kBaseOptions[i] : "--base");
        if (!bases[i]) return kExitUsage;
    }
    if (paths[0] == kStandardStream && paths[1] == kStandardStream) {
        PrintError(
            "binquelm-cli: A and B are both standard input, which can be read only once; "
            "name a file for one of them");
        return kExitUsage;
    }
    for (const auto& path : paths) {
        if (const auto exit = RequireFile(path)) return *exit;
    }

    Side sides[2];
    for (int i = 0; i < 2; ++i) {
        Side& side = sides[i];
        side.path = paths[i];
        side.name = ShownName(paths[i]);
        const std::string& word = sides_as[i].empty() ? as : sides_as[i];
        try {
            StartedInput input = OpenToDescribe(paths[i]);
            const auto named = KindFromWord(word);
            const ContentKind kind = named.value_or(RecogniseFile(SniffContent(input.head)));
            if (kind == ContentKind::kElf && !input.file.Size()) {
                PrintError("binquelm-cli: " + side.name + ": " + ElfOnStreamText());
                return kExitUsage;
            }
            side.read_again = CanBeReadAgain(paths[i], input);
            side.image = ReadFlashImage(std::move(input), {kind, named.has_value(), 0});
        } catch (const std::exception& failure) {
            return CannotRead(paths[i], failure);
        }
        if (side.Addressed()) {
            side.base = bases[i];
        } else if (side_base_texts[i]) {
            PrintError("binquelm-cli: " + std::string(kBaseOptions[i]) +
                       " applies to a side that carries addresses (Intel HEX, S-records, ELF); " +
                       kSides[i] + ", " + side.name + ", is read as " + KindName(side.image.kind) +
                       ", which starts at offset 0");
            return kExitUsage;
        }
        if (const auto why = NotCompared(side, i, word)) {
            PrintError(*why);
            return kExitUsage;
        }
    }
    // A side with addresses facing one read from offset 0 needs the address of offset 0; two
    // with addresses are compared by them, unless both are given a base.
    const bool both_addressed = sides[0].Addressed() && sides[1].Addressed();
    if (both_addressed && sides[0].base.has_value() != sides[1].base.has_value()) {
        PrintError(
            "binquelm-cli: A and B both carry addresses: give each a base (--base, or "
            "--base-a and --base-b), or neither, to compare them by their addresses");
        return kExitUsage;
    }
    if (!sides[0].Addressed() && !sides[1].Addressed() && base_text) {
        PrintError(
            "binquelm-cli: --base applies to a side that carries addresses (Intel HEX, "
            "S-records, ELF); A and B both start at offset 0");
        return kExitUsage;
    }
    for (int i = 0; i < 2; ++i) {
        Side& side = sides[i];
        if (!side.Addressed() || both_addressed || side.base) continue;
        const std::optional<ByteRange> extent = side.Extent();
        if (!extent || extent->last < kMemoryImageSize) continue;  // fits at offset 0
        const auto fits = FittingBase(*extent);
        PrintError("binquelm-cli: " + std::string(kSides[i]) + ", " + side.name + ": data at " +
                   AddressRangeText(extent->first, extent->last) + ", while " + kSides[1 - i] +
                   " is read from offset 0: " +
                   (fits ? "--base " + AddressText(*fits) + " places " + kSides[1 - i] + " there"
                         : "its data span more than the 2 MiB image, so no --base fits"));
        return kExitUsage;
    }
    // Where offset 0 lies, to show addresses wherever a base is known.
    const std::uint64_t origin = sides[0].base.value_or(sides[1].base.value_or(0));
    const auto shown = [&](std::uint64_t offset) {
        return origin == 0 && !both_addressed ? OffsetText(static_cast<std::int64_t>(offset))
                                              : AddressText(origin + offset);
    };

    std::optional<ByteRange> domain;
    for (const Side& side : sides) {
        std::cout << kSides[&side - sides] << ": " << side.name << ' ' << Description(side) << '\n';
        if (const auto line = FindingsLine(
                side, sides_as[&side - sides].empty() ? as : sides_as[&side - sides])) {
            std::cout << "   check: " << *line << '\n';
        }
        if (const auto extent = side.Extent()) {
            domain = domain ? ByteRange{std::min(domain->first, extent->first),
                                        std::max(domain->last, extent->last)}
                            : *extent;
        }
    }
    const std::vector<ByteRange> ranges =
        domain ? Differences(sides[0], sides[1], *domain) : std::vector<ByteRange>{};
    if (ranges.empty()) {
        const std::uint64_t compared = domain ? domain->last - domain->first + 1 : 0;
        std::cout << "same: A and B program the same bytes (" << compared
                  << " compared, 0xFF beyond the shorter one)\n";
        return 0;
    }
    std::uint64_t differing = 0;
    for (const auto& range : ranges)
        differing += range.last - range.first + 1;
    std::cout << "different: " << differing << (differing == 1 ? " byte" : " bytes") << " in "
              << ranges.size() << (ranges.size() == 1 ? " range" : " ranges") << '\n';
    const std::size_t listed = all ? ranges.size() : std::min(ranges.size(), kListedRanges);
    for (std::size_t i = 0; i < listed; ++i) {
        const auto& range = ranges[i];
        const std::string where = range.first == range.last
                                      ? shown(range.first)
                                      : shown(range.first) + " to " + shown(range.last);
        std::cout << "  " << where << ": A " << FirstBytes(sides[0], range) << ", B "
                  << FirstBytes(sides[1], range) << '\n';
    }
    if (listed < ranges.size())
        std::cout << "  ... and " << ranges.size() - listed << " more (--all lists every one)\n";
    return kExitFound;
}

}  // namespace binquelm::cli
