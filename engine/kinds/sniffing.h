#pragma once

#include <cstddef>
#include <string_view>

namespace binquelm {

// What a file seems to be, judged from its first bytes; also the kind a file is read as by check,
// info, compare and the to-* directions (binary, Quelm hex, a hex dump, Intel HEX, S-records, ELF).
enum class ContentKind {
    kEmpty,
    kBinary,
    kQuelmHex,  // lines of ":" and digits (Intel HEX) holding only what the Quelm hex writer writes
    kIntelHex,  // the same lines, with records only standard Intel HEX has (types 02, 03, 05,
                // counts above 16, extended addresses above 00FF)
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
    bool padded = false;    // records followed by NUL or 0xFF bytes, as in a sector
};

// How many leading bytes are enough to judge by.
inline constexpr std::size_t kSniffBytes = 16 * 1024;

// Judges by the start of a file (or its first lines joined by line breaks): the byte patterns
// that give the kind away first, then what most of the first lines look like. A ":" file whose
// start shows no record only standard Intel HEX has is Quelm hex as far as its start tells; its
// later records may still show otherwise (ReadWatch::standard_intel_hex).
Sniff SniffContent(std::string_view head);

// "an HTML page", "UTF-16 text", "the output of hexdump -C", ...
std::string_view DescribeContent(ContentKind kind);

// Whether the kind is text one of the two readers is made for.
inline bool IsHexText(ContentKind kind) {
    return kind == ContentKind::kQuelmHex || kind == ContentKind::kHexDump;
}

// Whether the kind is a ":" text of either dialect.
inline bool IsColonText(ContentKind kind) {
    return kind == ContentKind::kQuelmHex || kind == ContentKind::kIntelHex;
}

}  // namespace binquelm
