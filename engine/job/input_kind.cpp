#include "job/input_kind.h"

#include <array>
#include <utility>

namespace binquelm {

namespace {

constexpr std::array<std::pair<InputKind, std::string_view>, 6> kWords = {{
    {InputKind::kBinary, "bin"},
    {InputKind::kHexDump, "dump"},
    {InputKind::kQuelmHex, "quelm"},
    {InputKind::kIntelHex, "ihex"},
    {InputKind::kSRecords, "srec"},
    {InputKind::kElf, "elf"},
}};

}  // namespace

std::optional<InputKind> InputKindFromWord(std::string_view word) {
    for (const auto& [kind, name] : kWords)
        if (name == word) return kind;
    return std::nullopt;
}

std::string_view InputKindWord(InputKind kind) {
    for (const auto& [each, name] : kWords)
        if (each == kind) return name;
    return "bin";
}

std::string_view InputKindName(InputKind kind) {
    switch (kind) {
        case InputKind::kHexDump:
            return "a hex dump";
        case InputKind::kQuelmHex:
            return "Quelm hex";
        case InputKind::kIntelHex:
            return "Intel HEX";
        case InputKind::kSRecords:
            return "Motorola S-records";
        case InputKind::kElf:
            return "an ELF file";
        case InputKind::kBinary:
            break;
    }
    return "a binary file";
}

std::optional<InputKind> RecogniseInput(const Sniff& sniff) {
    switch (sniff.kind) {
        case ContentKind::kElf:
            return InputKind::kElf;
        case ContentKind::kSRecord:
            return InputKind::kSRecords;
        case ContentKind::kQuelmHex:
            return InputKind::kIntelHex;
        case ContentKind::kHexDump:
            return InputKind::kHexDump;
        case ContentKind::kEmpty:
        case ContentKind::kBinary:
            return InputKind::kBinary;
        default:
            return std::nullopt;
    }
}

}  // namespace binquelm
