#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "kinds/sniffing.h"

namespace binquelm {

// The kinds of file binquelm reads, and the forms it writes: one table each, from which every
// word, name and rule about them is taken.

struct InputKindRow {
    ContentKind kind;
    std::string_view word;  // of --from, --as, --kind and a recipe's kind: "ihex"
    std::string_view name;  // in messages: "Intel HEX"
    // Its addresses are absolute, so that --base places them in the image; the others hold
    // offsets from the image's start.
    bool takes_base;
};

inline constexpr InputKindRow kInputKinds[] = {
    {ContentKind::kBinary, "bin", "a binary file", false},
    {ContentKind::kHexDump, "dump", "a hex dump", false},
    {ContentKind::kQuelmHex, "quelm", "Quelm hex", false},
    {ContentKind::kIntelHex, "ihex", "Intel HEX", true},
    {ContentKind::kSRecord, "srec", "Motorola S-records", true},
    {ContentKind::kElf, "elf", "an ELF file", true},
};

enum class OutputForm { kQuelmHex, kBinary, kHexDump, kSRecords };

struct OutputFormRow {
    OutputForm form;
    std::string_view word;  // of merge --to and a recipe's to: "srec"
    std::string_view name;  // in messages: "Motorola S-records"
};

inline constexpr OutputFormRow kOutputForms[] = {
    {OutputForm::kQuelmHex, "quelm", "Quelm hex"},
    {OutputForm::kBinary, "bin", "a binary file"},
    {OutputForm::kHexDump, "dump", "a hex dump"},
    {OutputForm::kSRecords, "srec", "Motorola S-records"},
};

std::optional<ContentKind> InputKindFromWord(std::string_view word);
std::string_view InputKindWord(ContentKind kind);
std::string_view InputKindName(ContentKind kind);
bool TakesBase(ContentKind kind);

std::optional<OutputForm> OutputFormFromWord(std::string_view word);
std::string_view OutputFormWord(OutputForm form);
std::string_view OutputFormName(OutputForm form);

}  // namespace binquelm
