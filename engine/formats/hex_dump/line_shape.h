#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/hex_dump/layout.h"

namespace binquelm {

// What the hex dump check judges a line by, gathered as the line comes, piece by piece, so that a
// line of any length is judged whole without being kept: whether the text before its first colon
// is a plain address, how many bytes its byte column holds as written, and its start, to quote.
class DumpLineShape {
  public:
    // Forgets the line before: a new line starts.
    void Clear() { *this = DumpLineShape(); }

    // Takes the next piece of the line; returns whether more of it can change what is known.
    bool Take(std::string_view piece);
    // The line has ended: digits at its very end count as the column's last group.
    void Finish();

    // Nothing but blanks and tabs.
    bool blank() const { return length_ == 0; }
    // The text before the first colon is a plain number: hexadecimal digits, "0x" before them
    // allowed, at most eight that count, with only blanks around them.
    bool plain_address() const;
    // The byte column as written: digit groups of whole bytes after the colon, one blank or
    // hyphen between them, ended by anything else (two blanks before the character column, say).
    int held() const { return held_; }              // bytes, up to sixteen
    std::uint64_t extra() const { return extra_; }  // bytes after the sixteenth

    // The text before the colon, and the whole line, without the blanks around them, quoted
    // with their start only: 'Offset   00 01 02'.
    std::string AddressQuote() const { return Quote(address_length_); }
    std::string LineQuote() const { return Quote(trimmed_length_); }

  private:
    static constexpr std::size_t kQuotedChars = 24;

    // Where the line is: before its first colon, or in the byte column after it.
    enum class Part { kAddress, kLead, kDigits, kSeparator, kEnded };

    void TakeAddress(char c);
    void TakeColumn(char c);
    bool EndGroup();
    bool Settled() const;
    std::string Quote(std::size_t length) const;

    Part part_ = Part::kAddress;

    // The line from its first character that is not a blank.
    std::array<char, kQuotedChars> quoted_{};
    std::size_t length_ = 0;          // characters from there
    std::size_t trimmed_length_ = 0;  // up to the last one that is not a blank
    std::size_t address_length_ = 0;  // the same for the text before the colon

    // The text before the colon.
    bool address_digit_ = false;  // a digit the read takes for the address
    bool only_digits_ = true;     // nothing but digits (after "0x"), no blank between them
    bool blank_after_text_ = false;
    bool zero_first_ = false;
    bool prefix_ = false;  // "0x"
    std::size_t digits_ = 0;
    std::size_t significant_ = 0;  // digits from the first that is not 0

    // The byte column.
    std::size_t group_digits_ = 0;
    int held_ = 0;
    std::uint64_t extra_ = 0;
};

}  // namespace binquelm
