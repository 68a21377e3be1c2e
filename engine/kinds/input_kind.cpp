#include "kinds/input_kind.h"

#include <array>
#include <utility>

namespace binquelm {

namespace {

constexpr std::array<std::pair<ContentKind, std::string_view>, 6> kWords = {{
    {ContentKind::kBinary, "bin"},
    {ContentKind::kHexDump, "dump"},
    {ContentKind::kQuelmHex, "quelm"},
    {ContentKind::kIntelHex, "ihex"},
    {ContentKind::kSRecord, "srec"},
    {ContentKind::kElf, "elf"},
}};

}  // namespace

std::optional<ContentKind> InputKindFromWord(std::string_view word) {
    for (const auto& [kind, name] : kWords)
        if (name == word) return kind;
    return std::nullopt;
}

std::string_view InputKindWord(ContentKind kind) {
    for (const auto& [each, name] : kWords)
        if (each == kind) return name;
    return "bin";
}

std::string_view InputKindName(ContentKind kind) {
    switch (kind) {
        case ContentKind::kHexDump:
            return "a hex dump";
        case ContentKind::kQuelmHex:
            return "Quelm hex";
        case ContentKind::kIntelHex:
            return "Intel HEX";
        case ContentKind::kSRecord:
            return "Motorola S-records";
        case ContentKind::kElf:
            return "an ELF file";
        case ContentKind::kBinary:
        default:
            break;
    }
    return "a binary file";
}

std::optional<ContentKind> RecogniseInput(const Sniff& sniff) {
    switch (sniff.kind) {
        case ContentKind::kElf:
            return ContentKind::kElf;
        case ContentKind::kSRecord:
            return ContentKind::kSRecord;
        case ContentKind::kQuelmHex:
            return ContentKind::kIntelHex;
        case ContentKind::kHexDump:
            return ContentKind::kHexDump;
        case ContentKind::kEmpty:
        case ContentKind::kBinary:
            return ContentKind::kBinary;
        default:
            return std::nullopt;
    }
}

}  // namespace binquelm
