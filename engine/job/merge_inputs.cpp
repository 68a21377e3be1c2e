#include "job/merge_inputs.h"

#include <algorithm>
#include <limits>

#include "base/hex_text.h"
#include "image/image_bounds.h"
#include "image/line_owners.h"
#include "image/memory_image.h"
#include "job/input_read.h"
#include "job/merge.h"
#include "job/toolchain_load.h"
#include "kinds/input_kind.h"
#include "kinds/sniffing.h"

namespace binquelm {

namespace {

constexpr std::uint64_t kMaxAddress = std::numeric_limits<std::uint64_t>::max();

std::string OwnersText(const MergeSource& source, std::uint64_t first, std::uint64_t last) {
    if (source.owner_names.empty()) {
        return first == last ? "line " + std::to_string(first)
                             : "lines " + std::to_string(first) + " to " + std::to_string(last);
    }
    const auto name = [&](std::uint64_t owner) {
        if (owner >= 1 && owner <= source.owner_names.size()) return source.owner_names[owner - 1];
        std::string numbered = "#";
        numbered += std::to_string(owner);
        return numbered;
    };
    if (first == last) return name(first);
    if (last == first + 1) return name(first) + " and " + name(last);
    return name(first) + " to " + name(last);
}

// Bytes at offsets of the image from origin: a binary file, or a text read into MemoryImage() (at
// origin 0, moved after).
void StoreAt(AddressImage& image, std::uint64_t origin, std::span<const std::uint8_t> bytes,
             const std::vector<AddressRange>& ranges) {
    for (const AddressRange& range : ranges) {
        const auto first = static_cast<std::size_t>(range.first);
        const auto count = static_cast<std::size_t>(range.last - range.first + 1);
        if (origin > kMaxAddress - first) continue;
        image.Write(origin + first, bytes.subspan(first, count));
    }
}

[[noreturn]] void Refuse(const std::string& text) {
    throw MergeRefused(text);
}

}  // namespace

std::string MergeSource::Detail(const ByteRange& range) const {
    if (owners.empty()) {
        if (range.first < origin) return {};
        return "offsets " + OffsetText(static_cast<std::int64_t>(range.first - origin)) + " to " +
               OffsetText(static_cast<std::int64_t>(range.last - origin));
    }
    std::uint64_t first = kMaxAddress, last = 0;
    for (const OwnedRange& owned : owners) {
        if (owned.range.last < range.first || owned.range.first > range.last) continue;
        const auto [from, to] = owned.OwnersOf(std::max(range.first, owned.range.first),
                                               std::min(range.last, owned.range.last));
        first = std::min(first, from);
        last = std::max(last, to);
    }
    return first > last ? std::string() : OwnersText(*this, first, last);
}

AddressImage Shifted(const AddressImage& image, std::int64_t shift) {
    if (shift == 0) {
        AddressImage copy;
        std::vector<std::uint8_t> bytes;
        for (const ByteRange& range : image.Ranges()) {
            bytes.resize(range.last - range.first + 1);
            image.CopyWindow(range.first, bytes);
            copy.Write(range.first, bytes);
        }
        return copy;
    }
    AddressImage moved;
    std::vector<std::uint8_t> bytes;
    for (ByteRange range : image.Ranges()) {
        bytes.resize(range.last - range.first + 1);
        image.CopyWindow(range.first, bytes);
        std::span<const std::uint8_t> kept(bytes);
        if (shift < 0) {
            const auto down = static_cast<std::uint64_t>(-shift);
            if (range.last < down) continue;
            const std::uint64_t lost = range.first < down ? down - range.first : 0;
            kept = kept.subspan(static_cast<std::size_t>(lost));
            moved.Write(range.first + lost - down, kept);
        } else {
            const auto up = static_cast<std::uint64_t>(shift);
            if (range.first > kMaxAddress - up) continue;
            moved.Write(range.first + up, kept);  // what passes 2^64 - 1 is not stored
        }
    }
    return moved;
}

void KeepOnly(AddressImage& image, const std::vector<ByteRange>& ranges) {
    std::vector<ByteRange> keep = ranges;
    std::sort(keep.begin(), keep.end(),
              [](const ByteRange& a, const ByteRange& b) { return a.first < b.first; });
    std::uint64_t from = 0;
    bool open = true;  // [from, ...) is still to be erased
    for (const ByteRange& range : keep) {
        if (open && range.first > from) image.Erase({from, range.first - 1});
        if (range.last == kMaxAddress) {
            open = false;
            break;
        }
        from = std::max(from, range.last + 1);
    }
    if (open) image.Erase({from, kMaxAddress});
}

MergeSource ReadMergeSource(const MergeInput& input, const MergePlan& plan) {
    MergeSource source;
    source.name = input.shown_as.empty() ? input.path : input.shown_as;
    const std::string& name = source.name;
    if (!InputFileExists(input.path)) Refuse(name + ": no such file");
    StartedInput started = StartInput(NativeFile::OpenInput(input.path), kSniffBytes);
    const Sniff sniff = SniffContent(started.head);
    ContentKind kind = ContentKind::kBinary;
    if (input.kind) {
        kind = *input.kind;
    } else if (const auto recognised = RecogniseKind(sniff)) {
        kind = *recognised;
    } else if (input.at) {
        kind = ContentKind::kBinary;  // an address given for bytes that happen to read as text
    } else {
        Refuse(name + ": seems to be " + std::string(DescribeContent(sniff.kind)) +
               ", which no reader takes; its bytes as they are go where an address puts them (" +
               input.path + "@ADDRESS)");
    }
    // Where offset 0 of a kind without addresses goes. A ":" file of the Quelm hex writer's own
    // holds offsets too, though it is read strictly, as Intel HEX, like every ":" file: until a
    // record only standard Intel HEX has shows it to carry addresses.
    bool offsets = kind == ContentKind::kBinary || kind == ContentKind::kQuelmHex ||
                   kind == ContentKind::kHexDump;
    if (kind == ContentKind::kBinary && !input.at) {
        Refuse(name + ": a binary file holds no address: write " + input.path +
               "@ADDRESS, the address of its first byte");
    }
    const auto refuse_address = [&](ContentKind carries) {
        Refuse(name + ": " + std::string(InputKindName(carries)) +
               " carries its own addresses: move it with @+OFFSET or @-OFFSET, not @ADDRESS");
    };
    if (!offsets && input.at) refuse_address(kind);
    source.origin = input.at.value_or(plan.base);
    const bool named_quelm = input.kind == ContentKind::kQuelmHex;
    if (kind == ContentKind::kBinary) {
        const std::vector<std::uint8_t> bytes = ReadAllBytes(std::move(started));
        if (!bytes.empty())
            StoreAt(source.image, source.origin, bytes,
                    {{0, static_cast<std::int64_t>(bytes.size()) - 1}});
    } else if (kind == ContentKind::kHexDump || named_quelm) {
        // Read as quelm-to-bin and dump-to-bin read it, its lines kept for the map, as the strict
        // read below keeps them.
        LineOwners lines;
        ReadWatch watch(ReadWatch::Output::kNone);
        watch.line_owners = &lines;
        const InputRead read = ReadInput(std::move(started), {kind, true, 0}, watch);
        if (watch.refused) Refuse(name + ": " + watch.refusal);
        if (!watch.findings.empty()) source.warnings.push_back(watch.findings.NamedSummary(name));
        AddressImage offsets;
        StoreAt(offsets, 0, MemoryImage().first(read.extent), watch.stored.Ranges());
        const std::int64_t shift = input.shift + static_cast<std::int64_t>(source.origin);
        source.image = Shifted(offsets, shift);
        for (OwnedRange owned : lines.Ranges(0)) {
            owned.range.first += static_cast<std::uint64_t>(shift);
            owned.range.last += static_cast<std::uint64_t>(shift);
            source.owners.push_back(owned);
        }
    } else {
        if (kind == ContentKind::kElf && !started.file.Size())
            Refuse(name + ": " + ElfOnStreamText());
        const ContentKind read_as = IsColonText(kind) ? ContentKind::kIntelHex : kind;
        ToolchainLoad load = LoadToolchainFile(std::move(started), read_as, 0);
        if (load.HasErrors()) Refuse(name + ": " + FirstFaultSummary(load.faults));
        if (kind == ContentKind::kQuelmHex && !input.kind && load.standard_intel_hex) {
            offsets = false;
            if (input.at) refuse_address(ContentKind::kIntelHex);
        }
        for (const LoadFault& fault : load.faults)
            source.warnings.push_back(name + ": " + fault.Framed());
        const std::int64_t shift =
            input.shift + (offsets ? static_cast<std::int64_t>(source.origin) : 0);
        source.image = Shifted(load.stored, shift);
        for (OwnedRange owned : load.owners) {
            owned.range.first += static_cast<std::uint64_t>(shift);
            owned.range.last += static_cast<std::uint64_t>(shift);
            source.owners.push_back(owned);
        }
        source.owner_names = std::move(load.owner_names);
        if (load.start_address)
            source.start_address = *load.start_address + static_cast<std::uint64_t>(shift);
    }
    if (input.range) KeepOnly(source.image, {*input.range});
    if (!plan.crop.empty()) KeepOnly(source.image, plan.crop);
    for (const ByteRange& range : plan.exclude)
        source.image.Erase(range);
    return source;
}

}  // namespace binquelm
