// toml++ 3.3.0 (Debian 12's) asks whether a character beyond ASCII is whitespace through a table
// that, for U+00A1 to U+0499 ("é", Cyrillic letters, "§") and two other blocks, runs into
// __builtin_unreachable(): undefined behaviour (toml++ issues 190 and 295, mended upstream since).
// It asks it of characters outside strings and comments, after a backslash in a """...""" string,
// and of every character of a value it cannot read while it gathers the value for its message,
// quotes and all ("1*'é").
//
// So toml++ is given the recipe in ASCII only, meaning the same: beyond ASCII, a character in a
// "..." string becomes its escape (\u00E9), a '...' string holding one becomes a "..." string,
// and one in a comment a '?'. Where TOML takes no such character (outside quotes and comments,
// or right after a backslash) it becomes a '?' too, and the recipe is refused with its own text
// unless toml++ stops at a fault on an earlier line. No line break is added or taken away, so
// every line toml++ names is the recipe's.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "job/recipe_toml.h"
#include "job/recipe_values.h"

namespace binquelm {

namespace {

struct CodePoint {
    char32_t value = 0;
    std::size_t bytes = 0;  // 0: ASCII, or no well-formed UTF-8, which toml++ refuses itself
};

// A well-formed UTF-8 sequence beyond ASCII at `at`, as toml++'s decoder takes it: no overlong
// form, no surrogate, nothing past U+10FFFF.
CodePoint BeyondAscii(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    std::size_t bytes = 0;
    unsigned char low = 0x80, high = 0xBF;  // the second byte's bounds
    if (lead >= 0xC2 && lead <= 0xDF) {
        bytes = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        bytes = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        bytes = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    }
    if (bytes == 0 || at + bytes > text.size() || byte(1) < low || byte(1) > high) return {};
    char32_t value = lead & (0x7F >> bytes);
    for (std::size_t i = 1; i < bytes; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return {};
        value = (value << 6) | (byte(i) & 0x3F);
    }
    return {value, bytes};
}

std::string Escape(char32_t value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const int digits = value > 0xFFFF ? 8 : 4;
    std::string escape = digits == 8 ? "\\U" : "\\u";
    for (int i = digits - 1; i >= 0; --i)
        escape += kDigits[(value >> (4 * i)) & 0xF];
    return escape;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool Triple(std::string_view text, std::size_t at, char quote) {
    return at + 3 <= text.size() && text[at] == quote && text[at + 1] == quote &&
           text[at + 2] == quote;
}

// Where TOML takes no character beyond ASCII and a recipe has one.
struct Misplaced {
    std::size_t at = 0;
    std::size_t bytes = 0;
    bool after_backslash = false;
};

class AsciiWriter {
  public:
    explicit AsciiWriter(std::string_view text) : text_(text) { out_.reserve(text.size() + 16); }

    std::string Write() {
        constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";  // toml++ reads past it
        std::size_t at = text_.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
        while (at < text_.size()) {
            const char c = text_[at];
            if (c == '#') {
                at = Comment(at);
            } else if (c == '"' || c == '\'') {
                const bool multi_line = Triple(text_, at, c);
                at = c == '"' ? Basic(at, multi_line) : Literal(at, multi_line);
            } else {
                at = Other(at, false);
            }
        }
        return std::move(out_);
    }

    const std::optional<Misplaced>& first_misplaced() const { return first_misplaced_; }

  private:
    // One character as it stands, or '?' for one beyond ASCII, which is noted where TOML takes
    // none; past it.
    std::size_t Other(std::size_t at, bool allowed, bool after_backslash = false) {
        const CodePoint point = BeyondAscii(text_, at);
        if (point.bytes == 0) {
            out_ += text_[at];
            return at + 1;
        }
        if (!allowed && !first_misplaced_)
            first_misplaced_ = Misplaced{at, point.bytes, after_backslash};
        out_ += '?';
        return at + point.bytes;
    }

    std::size_t Comment(std::size_t at) {
        while (at < text_.size() && text_[at] != '\n')
            at = Other(at, true);
        return at;
    }

    // A "..." or """...""" string: each character beyond ASCII as its escape.
    std::size_t Basic(std::size_t at, bool multi_line) {
        const std::size_t quotes = multi_line ? 3 : 1;
        out_.append(text_.substr(at, quotes));
        at += quotes;
        while (at < text_.size()) {
            const char c = text_[at];
            if (multi_line ? Triple(text_, at, '"') : c == '"') return Close(at, '"', multi_line);
            if (!multi_line && c == '\n') return at;  // toml++ refuses the string there
            if (c == '\\' && at + 1 < text_.size()) {
                out_ += c;
                ++at;
                // Right after it an escape's letter, or blanks before the line break that a
                // backslash ends in """...""".
                if (multi_line && IsBlank(text_[at])) continue;
                if (BeyondAscii(text_, at).bytes > 0) {
                    at = Other(at, false, true);
                } else {
                    out_ += text_[at++];
                }
                continue;
            }
            if (const CodePoint point = BeyondAscii(text_, at); point.bytes > 0) {
                out_ += Escape(point.value);
                at += point.bytes;
            } else {
                out_ += c;
                ++at;
            }
        }
        return at;
    }

    // A '...' or '''...''' string; one holding a character beyond ASCII is written as the "..."
    // string of the same text, escapes and all.
    std::size_t Literal(std::size_t at, bool multi_line) {
        const std::size_t quotes = multi_line ? 3 : 1;
        std::size_t end = at + quotes;
        while (end < text_.size() &&
               !(multi_line ? Triple(text_, end, '\'') : text_[end] == '\'' || text_[end] == '\n'))
            ++end;
        const std::string_view content = text_.substr(at + quotes, end - at - quotes);
        const bool ascii = std::all_of(content.begin(), content.end(),
                                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        if (ascii) {
            out_.append(text_.substr(at, quotes)).append(content);
            return end < text_.size() && text_[end] == '\'' ? Close(end, '\'', multi_line) : end;
        }
        const bool closed = end < text_.size() && text_[end] == '\'';
        out_.append(quotes, '"');
        for (std::size_t i = 0; i < content.size();) {
            const char c = content[i];
            if (const CodePoint point = BeyondAscii(content, i); point.bytes > 0) {
                out_ += Escape(point.value);
                i += point.bytes;
                continue;
            }
            if (c == '\\' || c == '"') out_ += '\\';
            out_ += c;
            ++i;
        }
        if (!closed) return end;
        // The closing quotes, after up to two the string ends in.
        std::size_t after = end + quotes;
        std::size_t own = 0;
        while (multi_line && own < 2 && after < text_.size() && text_[after] == '\'') {
            ++own;
            ++after;
        }
        out_.append(own, '\'').append(quotes, '"');
        return after;
    }

    // The quotes that end a string at `at`: one, or three after up to two the string ends in.
    std::size_t Close(std::size_t at, char quote, bool multi_line) {
        std::size_t after = at + (multi_line ? 3 : 1);
        while (multi_line && after < text_.size() && text_[after] == quote && after < at + 5)
            ++after;
        out_.append(text_.substr(at, after - at));
        return after;
    }

    std::string_view text_;
    std::string out_;
    std::optional<Misplaced> first_misplaced_;
};

}  // namespace

toml::parse_result ParseTomlSafely(std::string_view text) {
    if (std::all_of(text.begin(), text.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return toml::parse(text);
    AsciiWriter writer(text);
    const std::string ascii = writer.Write();
    toml::parse_result parsed = toml::parse(ascii);
    const auto& misplaced = writer.first_misplaced();
    if (!misplaced) return parsed;
    // A fault on an earlier line, where toml++ would have stopped, is the one to mend first.
    const auto line = static_cast<toml::source_index>(
        1 +
        std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(misplaced->at), '\n'));
    if (!parsed && parsed.error().source().begin.line < line) return parsed;

    const std::string character(text.substr(misplaced->at, misplaced->bytes));
    std::string description =
        misplaced->after_backslash
            ? "Error while parsing string: unknown escape sequence '\\" + character + "'"
            : Quoted(character) +
                  " outside quotes and comments, where TOML takes only ASCII: a key or text "
                  "holding it is written in quotes";
    return toml::parse_result(
        toml::parse_error(std::move(description), toml::source_position{line, 1}));
}

}  // namespace binquelm
