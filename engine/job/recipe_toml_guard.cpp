// toml++ 3.3.0 (Debian 12's) asks whether a character beyond ASCII is whitespace through a table
// that, for U+00A1 to U+0499 ("é", Cyrillic letters, "§") and two other blocks, runs into
// __builtin_unreachable(): undefined behaviour (toml++ issues 190 and 295, mended after 3.4). The
// parser asks it of every character outside strings and comments, and in a """...""" string of
// the first character after a backslash and the blanks and line breaks following it.
//
// Outside strings and comments TOML takes nothing beyond ASCII, so refusing such a character
// there refuses no recipe that toml++ would read; after a backslash in """...""" only a line
// break that ends with a backslash, then blanks, may be followed by one: a string no recipe has
// cause to write. Both are refused here, every character beyond ASCII rather than the blocks of
// that one version, with the line toml++ would have named.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "job/recipe_toml.h"
#include "job/recipe_values.h"

namespace binquelm {

namespace {

struct Hazard {
    std::size_t at = 0;     // the character's first byte
    std::size_t bytes = 0;  // its UTF-8 sequence
    bool after_backslash = false;
};

// The length of a well-formed UTF-8 sequence beyond ASCII at `at`; 0 for ASCII or a sequence
// toml++ refuses itself as invalid UTF-8.
std::size_t BeyondAscii(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t bytes = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (bytes == 0 || lead > 0xF4 || at + bytes > text.size()) return 0;
    for (std::size_t i = 1; i < bytes; ++i)
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 0;
    return bytes;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Where three quotes (of kind q) begin at `at`.
bool Triple(std::string_view text, std::size_t at, char q) {
    return text.substr(at, 3) == std::string_view(q == '"' ? "\"\"\"" : "'''");
}

// Follows strings and comments as TOML does, far enough to know where the parser asks.
std::vector<Hazard> FindHazards(std::string_view text) {
    std::vector<Hazard> hazards;
    enum class In { kValues, kComment, kBasic, kLiteral, kMultiLineBasic, kMultiLineLiteral };
    In in = In::kValues;
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";  // toml++ reads past it
    for (std::size_t at = text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
         at < text.size();) {
        const char c = text[at];
        switch (in) {
            case In::kValues:
                if (const std::size_t bytes = BeyondAscii(text, at); bytes > 0) {
                    hazards.push_back({at, bytes, false});
                    at += bytes;
                    continue;
                }
                if (c == '#') in = In::kComment;
                if (c == '"' || c == '\'') {
                    const bool multi_line = Triple(text, at, c);
                    in = c == '"' ? (multi_line ? In::kMultiLineBasic : In::kBasic)
                                  : (multi_line ? In::kMultiLineLiteral : In::kLiteral);
                    at += multi_line ? 3 : 1;
                    continue;
                }
                break;
            case In::kComment:
                if (c == '\n') in = In::kValues;
                break;
            case In::kBasic:
            case In::kLiteral:
                if (c == '\n' || (c == '"' && in == In::kBasic) ||
                    (c == '\'' && in == In::kLiteral))
                    in = In::kValues;
                if (c == '\\' && in == In::kBasic) ++at;  // the escaped character, a quote too
                break;
            case In::kMultiLineBasic:
            case In::kMultiLineLiteral: {
                const char quote = in == In::kMultiLineBasic ? '"' : '\'';
                if (c == '\\' && in == In::kMultiLineBasic) {
                    std::size_t next = at + 1;
                    while (next < text.size() && IsBlank(text[next]))
                        ++next;
                    const std::size_t bytes = next < text.size() ? BeyondAscii(text, next) : 0;
                    if (bytes > 0) {
                        hazards.push_back({next, bytes, true});
                        at = next + bytes;
                    } else {
                        at = next == at + 1 ? at + 2 : next;  // past the escape, or the blanks
                    }
                    continue;
                }
                if (Triple(text, at, quote)) {
                    // Up to two more quotes are the string's own, before the three that end it.
                    at += 3;
                    for (int more = 0; more < 2 && at < text.size() && text[at] == quote; ++more)
                        ++at;
                    in = In::kValues;
                    continue;
                }
                break;
            }
        }
        ++at;
    }
    return hazards;
}

}  // namespace

toml::parse_result ParseTomlSafely(std::string_view text) {
    const std::vector<Hazard> hazards = FindHazards(text);
    if (hazards.empty()) return toml::parse(text);
    const Hazard& hazard = hazards.front();
    const auto line = static_cast<toml::source_index>(
        1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(hazard.at), '\n'));
    // A fault on an earlier line, where toml++ would have stopped, is the one to mend first. It
    // reads the text safely with each such character made a '?', which keeps every place.
    std::string defused(text);
    for (const Hazard& each : hazards)
        defused.replace(each.at, each.bytes, each.bytes, '?');
    if (auto earlier = toml::parse(defused); !earlier && earlier.error().source().begin.line < line)
        return earlier;

    const std::string_view character = text.substr(hazard.at, hazard.bytes);
    std::string description =
        hazard.after_backslash
            ? Quoted(character) +
                  " after a \"\\\" in a \"\"\"...\"\"\" string, which the TOML reader "
                  "cannot take safely: write the string without the \"\\\""
            : Quoted(character) +
                  " outside quotes and comments, where TOML takes only ASCII: "
                  "a key or text holding it is written in quotes";
    return toml::parse_result(
        toml::parse_error(std::move(description), toml::source_position{line, 1}));
}

}  // namespace binquelm
