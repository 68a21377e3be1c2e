#include "formats/hex_dump/line_shape.h"

#include <algorithm>

#include "base/hex_codec.h"

namespace binquelm {

namespace {

using hex_dump::kColon;
using hex_dump::kLineBytes;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

bool DumpLineShape::Take(std::string_view piece) {
    for (std::size_t at = 0; at < piece.size(); ++at) {
        if (Settled()) return false;
        if (part_ == Part::kAddress && !only_digits_ && address_digit_ &&
            trimmed_length_ > kQuotedChars) {
            // Nothing before the colon can change what is known of the address any more.
            at = piece.find(kColon, at);
            if (at == std::string_view::npos) return true;
        }
        const char c = piece[at];
        if (part_ != Part::kAddress) {
            TakeColumn(c);
        } else if (c == kColon) {
            address_length_ = trimmed_length_;
            part_ = Part::kLead;
        } else {
            TakeAddress(c);
        }
        if (length_ > 0 || !IsBlank(c)) {
            if (length_ < kQuotedChars) quoted_[length_] = c;
            ++length_;
            if (!IsBlank(c)) trimmed_length_ = length_;
        }
    }
    return !Settled();
}

void DumpLineShape::Finish() {
    if (part_ == Part::kDigits) EndGroup();
    if (part_ != Part::kAddress) part_ = Part::kEnded;
}

bool DumpLineShape::plain_address() const {
    return only_digits_ && digits_ > 0 && significant_ <= 8;
}

// c is at length_ in the text from the first character that is not a blank.
void DumpLineShape::TakeAddress(char c) {
    if (IsBlank(c)) {
        blank_after_text_ = length_ > 0;
        return;
    }
    const bool digit = IsHexDigit(c);
    address_digit_ = address_digit_ || digit;
    if (blank_after_text_) only_digits_ = false;
    if (length_ == 1 && zero_first_ && !prefix_ && (c == 'x' || c == 'X')) {
        prefix_ = true;
        digits_ = 0;
        significant_ = 0;
        return;
    }
    if (!digit) {
        only_digits_ = false;
        return;
    }
    if (length_ == 0) zero_first_ = c == '0';
    ++digits_;
    if (significant_ > 0 || c != '0') ++significant_;
}

void DumpLineShape::TakeColumn(char c) {
    switch (part_) {
        case Part::kLead:
            if (IsBlank(c)) return;
            [[fallthrough]];
        case Part::kSeparator:
            if (IsHexDigit(c)) {
                part_ = Part::kDigits;
                group_digits_ = 1;
            } else {
                part_ = Part::kEnded;
            }
            return;
        case Part::kDigits:
            if (IsHexDigit(c)) {
                ++group_digits_;
                return;
            }
            part_ = EndGroup() && (c == ' ' || c == '-') ? Part::kSeparator : Part::kEnded;
            return;
        default:
            return;
    }
}

// A group of an odd number of digits is no whole bytes: the column ends before it.
bool DumpLineShape::EndGroup() {
    if (group_digits_ % 2 != 0) return false;
    const std::uint64_t bytes = group_digits_ / 2;
    const auto taken = static_cast<int>(std::min<std::uint64_t>(bytes, kLineBytes - held_));
    held_ += taken;
    extra_ += bytes - static_cast<std::uint64_t>(taken);
    return true;
}

// A line with an address is judged by its address and its byte column; one without, which the
// read skips, only by its quote.
bool DumpLineShape::Settled() const {
    if (part_ == Part::kAddress) return false;
    if (!address_digit_) return trimmed_length_ > kQuotedChars;
    return part_ == Part::kEnded;
}

std::string DumpLineShape::Quote(std::size_t length) const {
    std::string quoted(quoted_.data(), std::min(length, kQuotedChars));
    for (char& c : quoted) {
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) c = '?';
    }
    return "'" + quoted + (length > kQuotedChars ? "...'" : "'");
}

}  // namespace binquelm
