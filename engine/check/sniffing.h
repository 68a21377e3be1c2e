#pragma once

#include <cstddef>
#include <string_view>

namespace binquelm {

// What a file seems to be, judged from its first bytes; also the kind a file is read as by check,
// info, compare and the to-* directions (binary, Quelm hex, a hex dump, Intel HEX, S-records, ELF).
enum class ContentKind {
    kEmpty,
    kBinary,
    kQuelmHex,  // lines of ":" and digits (Intel HEX)
    kIntelHex,  // the same lines read as standard Intel HEX (chosen, never sniffed)
    kHexDump,   // lines of an address, a colon and bytes
    kUtf16,     // two bytes a character: neither reader takes it
    kHtml,      // a page saved from a browser instead of the file it links to
    kXml,
    kHexdumpC,   // `hexdump -C`: offset, bytes, |characters|, no colon
    kOd,         // `od`: octal offsets and words, no colon
    kOtherDump,  // offsets and hexadecimal bytes without a colon (`hexdump`, `od -A x -t x1`)
    kSRecord,    // Motorola S-records
    kElf,        // an ELF file (\x7F E L F)
    kOtherText,
};

struct Sniff {
    ContentKind kind = ContentKind::kEmpty;
    bool utf8_bom = false;  // the text starts with EF BB BF
};

// How many leading bytes are enough to judge by.
inline constexpr std::size_t kSniffBytes = 16 * 1024;

// Judges by the start of a file (or its first lines joined by line breaks): the byte patterns
// that give the kind away first, then what most of the first lines look like.
Sniff SniffContent(std::string_view head);

// "an HTML page", "UTF-16 text", "the output of hexdump -C", ...
std::string_view DescribeContent(ContentKind kind);

// Whether the kind is text one of the two readers is made for.
inline bool IsHexText(ContentKind kind) {
    return kind == ContentKind::kQuelmHex || kind == ContentKind::kHexDump;
}

}  // namespace binquelm
