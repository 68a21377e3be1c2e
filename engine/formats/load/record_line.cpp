#include "formats/load/record_line.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "base/hex_codec.h"
#include "base/hex_text.h"
#include "base/swar.h"
#include "io/line_sink.h"

namespace binquelm {

std::string RecordLineName(std::uint64_t line) {
    return "line " + std::to_string(line);
}

std::string HexDigitCount(std::size_t n) {
    return std::to_string(n) + (n == 1 ? " hex digit" : " hex digits");
}

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// What fills the rest of a sector or a flash read-back after a file's last line.
bool IsPadding(char c) {
    return c == '\0' || c == '\xFF';
}

// Scans a line piece by piece: its length without the blanks and padding bytes that end it, and
// its first character that is no hex digit.
class LineScan final : public LineSink {
  public:
    LineScan(std::size_t digits_from, std::size_t first_index)
        : digits_from_(digits_from), seen_(first_index) {}

    bool Take(std::string_view piece) override {
        for (const char c : piece) {
            if (IsBlank(c) || IsPadding(c)) {
                if (!tail_from_) tail_from_ = Mark{seen_, c};
                if (IsPadding(c) && !padding_) padding_ = c;
            } else {
                any_inside_ = true;
                if (tail_from_ && !bad_) bad_ = *tail_from_;
                tail_from_.reset();
                padding_.reset();
                if (seen_ >= digits_from_ &&
                    kHexDigitValueAnyCase[static_cast<unsigned char>(c)] < 0 && !bad_) {
                    bad_ = Mark{seen_, c};
                }
            }
            ++seen_;
        }
        return true;
    }

    // Joins the scan of the line's rest (which ReadLine hands before the start) to this scan of
    // the start.
    void Append(const LineScan& rest) {
        if (!rest.any_inside_) {
            if (!tail_from_) tail_from_ = rest.tail_from_;
            if (!padding_) padding_ = rest.padding_;
            return;
        }
        // What ends the start is followed by the rest's characters.
        if (tail_from_ && !bad_) bad_ = *tail_from_;
        if (!bad_) bad_ = rest.bad_;
        seen_ = rest.seen_;
        tail_from_ = rest.tail_from_;
        padding_ = rest.padding_;
    }

    void Finish(RecordLine& line) const {
        line.length = tail_from_ ? tail_from_->at : seen_;
        if (bad_) {
            line.bad_at = bad_->at;
            line.bad_char = bad_->c;
        }
        line.padded = padding_.has_value();
        line.padding_char = padding_.value_or('\0');
    }

  private:
    struct Mark {
        std::size_t at;
        char c;
    };

    std::size_t digits_from_;
    std::size_t seen_;
    bool any_inside_ = false;        // a character that is neither blank nor padding
    std::optional<Mark> tail_from_;  // where the blanks and padding that end the line so far begin
    std::optional<char> padding_;    // the first padding byte among them
    std::optional<Mark> bad_;
};

}  // namespace

// The line held whole in start, as almost every line is: true where it is a clean record (or
// blank), which one pass that also decodes its digits tells; otherwise the scan that finds what
// is wrong reads it.
bool RecordLineReader::ScanWhole(std::string_view start, RecordLine& line) {
    std::size_t length = start.size();
    while (length > 0 && IsBlank(start[length - 1]))
        --length;
    for (std::size_t at = 0; at < std::min(digits_from_, length); ++at)
        if (IsBlank(start[at]) || IsPadding(start[at])) return false;  // the mark cut short
    const std::string_view digits = start.substr(0, length).substr(std::min(digits_from_, length));
    int any_bad = 0;  // a digit's value is 0 to 15; anything else counts -1 and makes it negative
    const std::size_t pairs = digits.size() / 2;
    std::size_t i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; i + 4 <= pairs; i += 4) {
            std::uint64_t chars;
            std::memcpy(&chars, digits.data() + 2 * i, 8);
            std::uint32_t four;
            if (!DecodeHexWord(chars, four)) any_bad = -1;
            std::memcpy(bytes_.data() + i, &four, 4);
        }
    }
    for (; i < pairs; ++i) {
        const int high = HexDigitValue(digits[2 * i]);
        const int low = HexDigitValue(digits[2 * i + 1]);
        any_bad |= high | low;
        bytes_[i] = static_cast<std::uint8_t>(high << 4 | low);
    }
    if (digits.size() % 2 != 0) any_bad |= HexDigitValue(digits.back());
    if (any_bad < 0) return false;
    line = RecordLine{.number = lines_,
                      .start = start,
                      .length = length,
                      .bad_at = {},
                      .bad_char = 0,
                      .bytes = std::span(bytes_.data(), pairs)};
    return true;
}

std::span<const std::uint8_t> RecordLineReader::Decode(std::string_view digits) {
    const std::size_t pairs = std::min(digits.size() / 2, bytes_.size());
    for (std::size_t i = 0; i < pairs; ++i)
        bytes_[i] = static_cast<std::uint8_t>(HexDigitValue(digits[2 * i]) << 4 |
                                              HexDigitValue(digits[2 * i + 1]));
    return std::span(bytes_.data(), pairs);
}

bool RecordLineReader::Next(RecordLine& line) {
    for (;;) {
        LineScan rest(digits_from_, kKeptChars);
        std::string_view start;
        if (!input_.ReadLine(start, kKeptChars, &rest)) return false;
        ++lines_;
        if (start.size() < kKeptChars && ScanWhole(start, line)) {
            if (line.length == 0) continue;
            return true;
        }
        LineScan whole(digits_from_, 0);
        whole.Take(start);
        whole.Append(rest);
        RecordLine result;
        result.number = lines_;
        result.start = start;
        whole.Finish(result);
        if (result.length == 0 && !result.padded) continue;
        if (!result.bad_at) {
            const std::string_view held = start.substr(0, result.length);
            result.bytes = Decode(held.substr(std::min(digits_from_, held.size())));
        }
        line = result;
        return true;
    }
}

std::optional<LoadFault> ByteOrderMarkFault(const RecordLine& line, std::string_view format) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (line.number != 1 || !line.start.starts_with(kByteOrderMark)) return std::nullopt;
    return LoadFault{line.number, FaultKind::kByteOrderMark,
                     "the file starts with a UTF-8 byte-order mark (EF BB BF), which no " +
                         std::string(format) + " reader expects; save the file without one"};
}

std::string CharText(char c) {
    const auto code = static_cast<unsigned char>(c);
    if (code > 0x20 && code < 0x7F) return std::string("'") + c + "'";
    if (c == ' ') return "a blank";
    return "the byte " + std::string("0x") + kHexPairs[code].high + kHexPairs[code].low;
}

std::optional<LoadFault> DecodeCountedRecord(const RecordLine& line, std::size_t mark_chars,
                                             std::size_t frame_bytes,
                                             std::span<const std::uint8_t>& bytes) {
    if (line.bad_at) {
        return LoadFault{line.number, FaultKind::kNotHex,
                         CharText(line.bad_char) + " at column " +
                             std::to_string(*line.bad_at + 1) + " is not a hex digit"};
    }
    const std::size_t digits = line.length - mark_chars;
    if (digits < 2) {
        return LoadFault{
            line.number, FaultKind::kCutShort,
            "the record is cut short: it has " + HexDigitCount(digits) + ", not even a count"};
    }
    const std::size_t count = line.bytes[0];  // decoded, as the line has no bad character
    const std::size_t needed = 2 * (count + frame_bytes);
    if (digits != needed) {
        const bool short_ = digits < needed;
        return LoadFault{line.number, short_ ? FaultKind::kCutShort : FaultKind::kTooLong,
                         std::string(short_ ? "the record is cut short"
                                            : "the record is longer than its count") +
                             ": its count " + ByteText(static_cast<std::uint8_t>(count)) +
                             " needs " + HexDigitCount(needed) + ", it has " +
                             std::to_string(digits)};
    }
    bytes = line.bytes.first(needed / 2);
    return std::nullopt;
}

std::uint8_t SumBeforeChecksum(std::span<const std::uint8_t> bytes) {
    std::uint8_t sum = 0;
    for (const std::uint8_t byte : bytes.first(bytes.size() - 1))
        sum = static_cast<std::uint8_t>(sum + byte);
    return sum;
}

std::optional<LoadFault> ChecksumFault(const RecordLine& line, std::span<const std::uint8_t> bytes,
                                       std::uint8_t right) {
    if (bytes.back() == right) return std::nullopt;
    return LoadFault{
        line.number, FaultKind::kChecksum,
        "the checksum is " + ByteText(bytes.back()) + "; the right one is " + ByteText(right)};
}

}  // namespace binquelm
