#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "kinds/sniffing.h"

namespace binquelm {

// What those directions write.
enum class OutputForm { kQuelmHex, kBinary, kHexDump, kSRecords };

// The words of --from and --as: bin, dump, quelm, ihex, srec, elf.
std::optional<ContentKind> InputKindFromWord(std::string_view word);
std::string_view InputKindWord(ContentKind kind);

// "a binary file", "a hex dump", "Quelm hex", "Intel HEX", "Motorola S-records", "an ELF file".
std::string_view InputKindName(ContentKind kind);

// The kinds whose addresses are absolute, so that --base places them in the image.
inline bool TakesBase(ContentKind kind) {
    return kind == ContentKind::kIntelHex || kind == ContentKind::kSRecord ||
           kind == ContentKind::kElf;
}

// The kind the start of a file shows: ELF magic, S-records, ":" records (standard Intel HEX),
// a hex dump, or a binary file. None for text that neither is (an HTML page, UTF-16, the output
// of hexdump -C): reading it as a binary file would make hex of the text's characters.
std::optional<ContentKind> RecogniseInput(const Sniff& sniff);

}  // namespace binquelm
