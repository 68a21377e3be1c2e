#include "kinds/sniffing.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace binquelm {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kElfMagic =
    "\x7F"
    "ELF";
constexpr std::size_t kLinesJudged = 64;

bool IsHex(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}
bool IsOctal(char c) {
    return c >= '0' && c <= '7';
}
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

std::size_t CountWhile(std::string_view text, std::size_t at, bool (*is)(char)) {
    std::size_t n = 0;
    while (at + n < text.size() && is(text[at + n]))
        ++n;
    return n;
}

// UTF-16 puts a zero byte beside every ASCII character, all on even or all on odd offsets.
bool LooksLikeUtf16(std::string_view head) {
    if (head.starts_with("\xFF\xFE") || head.starts_with("\xFE\xFF")) return true;
    std::array<std::size_t, 2> zeros{};
    for (std::size_t i = 0; i < head.size(); ++i)
        zeros[i % 2] += head[i] == '\0';
    const std::size_t half = head.size() / 2;
    return half >= 4 && (std::max(zeros[0], zeros[1]) * 10 >= half * 8) &&
           std::min(zeros[0], zeros[1]) * 10 <= half;
}

bool LooksBinary(std::string_view head) {
    std::size_t control = 0;
    for (char ch : head) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == 0) return true;
        const bool text_control =
            c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v' || c == 0x1A || c == 0x1B;
        control += (c < 0x20 && !text_control) || c == 0x7F;
    }
    return control * 20 > head.size();
}

// More than one byte in twenty is 0xFF, which no UTF-8 text holds and erased flash is full of.
bool ErasedBytesAbound(std::string_view head) {
    return static_cast<std::size_t>(std::count(head.begin(), head.end(), '\xFF')) * 20 >
           head.size();
}

enum class LineKind {
    kBlank,
    kOffsetOnly,
    kQuelm,
    kDump,
    kHexdumpC,
    kOd,
    kOtherDump,
    kSRecord,
    kOther
};

LineKind KindOfLine(std::string_view line) {
    std::size_t at = CountWhile(line, 0, IsBlank);
    line.remove_prefix(at);
    while (!line.empty() && IsBlank(line.back()))
        line.remove_suffix(1);
    if (line.empty()) return LineKind::kBlank;
    if (line[0] == ':')
        return CountWhile(line, 1, IsHex) >= 10 ? LineKind::kQuelm : LineKind::kOther;
    if ((line[0] == 'S' || line[0] == 's') && line.size() >= 10 && line[1] >= '0' &&
        line[1] <= '9' && CountWhile(line, 2, IsHex) + 2 == line.size())
        return LineKind::kSRecord;

    const std::size_t digits = CountWhile(line, 0, IsHex);
    if (digits == 0) return LineKind::kOther;
    if (digits == line.size()) return LineKind::kOffsetOnly;
    if (line[digits] == ':') return LineKind::kDump;
    // An address with only blanks before the colon ("0010 : 41") still reads as intended.
    if (const std::size_t blanks = CountWhile(line, digits, IsBlank);
        digits + blanks < line.size() && line[digits + blanks] == ':')
        return LineKind::kDump;
    if (!IsBlank(line[digits])) return LineKind::kOther;

    const std::size_t field = digits + CountWhile(line, digits, IsBlank);
    const std::size_t next = CountWhile(line, field, IsHex);
    if (next == 0) return LineKind::kOther;
    if (line.back() == '|' && line.find('|') < line.size() - 1) return LineKind::kHexdumpC;
    if (CountWhile(line, 0, IsOctal) == digits && digits == 7 &&
        CountWhile(line, field, IsOctal) == next && next == 6)
        return LineKind::kOd;
    return LineKind::kOtherDump;
}

// The kind most of the first lines are; blank lines and bare offsets count for nothing.
ContentKind KindOfMostLines(std::string_view head) {
    std::array<std::size_t, 9> votes{};
    std::size_t judged = 0;
    for (std::size_t at = 0; at < head.size() && judged < kLinesJudged;) {
        std::size_t end = head.find('\n', at);
        if (end == std::string_view::npos) end = head.size();
        const LineKind kind = KindOfLine(head.substr(at, end - at));
        at = end + 1;
        if (kind == LineKind::kBlank || kind == LineKind::kOffsetOnly) continue;
        ++votes[static_cast<std::size_t>(kind)];
        ++judged;
    }
    if (judged == 0) return ContentKind::kOtherText;
    const auto most =
        static_cast<LineKind>(std::max_element(votes.begin(), votes.end()) - votes.begin());
    if (votes[static_cast<std::size_t>(most)] * 2 <= judged) return ContentKind::kOtherText;
    switch (most) {
        case LineKind::kQuelm:
            return ContentKind::kQuelmHex;
        case LineKind::kDump:
            return ContentKind::kHexDump;
        case LineKind::kHexdumpC:
            return ContentKind::kHexdumpC;
        case LineKind::kOd:
            return ContentKind::kOd;
        case LineKind::kOtherDump:
            return ContentKind::kOtherDump;
        case LineKind::kSRecord:
            return ContentKind::kSRecord;
        default:
            return ContentKind::kOtherText;
    }
}

// What a file padded to a sector, or read back from flash, holds after its last line.
bool IsPadding(char c) {
    return c == '\0' || c == '\xFF' || c == ' ' || c == '\t' || c == '\r' || c == '\n' ||
           c == '\x1A';
}

// The text before trailing padding that holds NUL or 0xFF bytes; the whole head otherwise.
std::string_view WithoutPadding(std::string_view head) {
    std::size_t end = head.size();
    bool erased = false;
    while (end > 0 && IsPadding(head[end - 1])) {
        erased = erased || head[end - 1] == '\0' || head[end - 1] == '\xFF';
        --end;
    }
    return erased ? head.substr(0, end) : head;
}

std::uint32_t PairAt(std::string_view line, std::size_t at) {
    const auto digit = [&](std::size_t i) {
        const char c = line[i];
        return static_cast<std::uint32_t>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
    };
    return digit(at) * 16 + digit(at + 1);
}

// Whether a ":" line is a record only standard Intel HEX holds, never Quelm hex: types 02, 03 and
// 05, a count above 16, an extended linear address above 00FF.
bool OnlyStandardIntelHexHas(std::string_view line) {
    if (line.size() < 11 || line[0] != ':' || CountWhile(line, 1, IsHex) < 10) return false;
    const std::uint32_t count = PairAt(line, 1), type = PairAt(line, 7);
    if (count > 16 || type == 0x02 || type == 0x03 || type == 0x05) return true;
    return type == 0x04 && count == 2 && CountWhile(line, 9, IsHex) >= 4 && PairAt(line, 9) != 0;
}

bool ShowsStandardIntelHex(std::string_view head) {
    for (std::size_t at = 0; at < head.size();) {
        std::size_t end = head.find('\n', at);
        if (end == std::string_view::npos) end = head.size();
        if (OnlyStandardIntelHexHas(head.substr(at, end - at))) return true;
        at = end + 1;
    }
    return false;
}

}  // namespace

Sniff SniffContent(std::string_view head) {
    Sniff sniff;
    if (head.empty()) return sniff;
    if (head.starts_with(kElfMagic)) {
        sniff.kind = ContentKind::kElf;
        return sniff;
    }
    if (LooksLikeUtf16(head)) {
        sniff.kind = ContentKind::kUtf16;
        return sniff;
    }
    if (head.starts_with(kUtf8Bom)) {
        sniff.utf8_bom = true;
        head.remove_prefix(kUtf8Bom.size());
    }
    // Records followed by the padding of a sector or a flash read-back are still records.
    if (const std::string_view text = WithoutPadding(head); text.size() < head.size()) {
        const ContentKind kind = KindOfMostLines(text);
        if ((kind == ContentKind::kQuelmHex || kind == ContentKind::kSRecord) &&
            !LooksBinary(text)) {
            sniff.kind = kind == ContentKind::kQuelmHex && ShowsStandardIntelHex(text)
                             ? ContentKind::kIntelHex
                             : kind;
            sniff.padded = true;
            return sniff;
        }
    }
    if (LooksBinary(head)) {
        sniff.kind = ContentKind::kBinary;
        return sniff;
    }
    const std::string lower = Lower(head.substr(0, 4096));
    if (lower.find("<html") != std::string::npos ||
        lower.find("<!doctype html") != std::string::npos ||
        lower.find("<head") != std::string::npos || lower.find("<body") != std::string::npos) {
        sniff.kind = ContentKind::kHtml;
        return sniff;
    }
    if (lower.find_first_not_of(" \t\r\n") != std::string::npos &&
        lower[lower.find_first_not_of(" \t\r\n")] == '<') {
        sniff.kind =
            lower.find("<?xml") != std::string::npos ? ContentKind::kXml : ContentKind::kHtml;
        return sniff;
    }

    sniff.kind = KindOfMostLines(head);
    if (sniff.kind == ContentKind::kQuelmHex && ShowsStandardIntelHex(head))
        sniff.kind = ContentKind::kIntelHex;
    // A dump's character column copies every byte from 0x20 up, the 0xFF of erased flash among
    // them; other text with many is a binary file.
    if (sniff.kind != ContentKind::kHexDump && ErasedBytesAbound(head))
        sniff.kind = ContentKind::kBinary;
    return sniff;
}

std::string_view DescribeContent(ContentKind kind) {
    switch (kind) {
        case ContentKind::kEmpty:
            return "an empty file";
        case ContentKind::kBinary:
            return "a binary file";
        case ContentKind::kQuelmHex:
            return "Quelm hex (Intel HEX)";
        case ContentKind::kIntelHex:
            return "standard Intel HEX";
        case ContentKind::kHexDump:
            return "a hex dump";
        case ContentKind::kUtf16:
            return "UTF-16 text (two bytes a character)";
        case ContentKind::kHtml:
            return "an HTML page";
        case ContentKind::kXml:
            return "an XML document";
        case ContentKind::kHexdumpC:
            return "the output of hexdump -C (no colon after its offsets)";
        case ContentKind::kOd:
            return "the output of od (octal offsets and words, no colon)";
        case ContentKind::kOtherDump:
            return "a hex dump of another layout (no colon after its offsets)";
        case ContentKind::kSRecord:
            return "Motorola S-records";
        case ContentKind::kElf:
            return "an ELF file";
        case ContentKind::kOtherText:
            return "text that is neither Quelm hex nor a hex dump";
    }
    return "an unknown file";
}

}  // namespace binquelm
