#include "formats/quelm_hex/check.h"

#include <algorithm>
#include <vector>

#include "base/hex_codec.h"
#include "findings/finding_texts.h"
#include "formats/quelm_hex/record_digits.h"
#include "kinds/sniffing.h"

namespace binquelm {

using namespace quelm_hex;

namespace {

using Kind = Findings::Kind;

const Kind kBadChecksum{FaultKind::kChecksum, 0, "record has a wrong checksum",
                        "records have a wrong checksum"};
const Kind kSegmentAbove00FF{FaultKind::kAddressAbove00FF, 0,
                             "extended linear address above 00FF was read by its low byte",
                             "extended linear addresses above 00FF were read by their low byte"};
const Kind kCountAbove16{FaultKind::kCountAbove16, 0, "record of more than 16 bytes was skipped",
                         "records of more than 16 bytes were skipped"};
const Kind kCutShort{FaultKind::kCutShort, 0, "record is cut short", "records are cut short"};
const Kind kTooLong{FaultKind::kTooLong, 0, "line goes on after its checksum",
                    "lines go on after their checksum"};
const Kind kNotDigit{FaultKind::kNotHex, 0, "line has characters that are not hexadecimal digits",
                     "lines have characters that are not hexadecimal digits"};
const Kind kNoColon{FaultKind::kNoColon, 0, "line has no leading colon",
                    "lines have no leading colon"};
const Kind kAfterEnd{FaultKind::kAfterEnd, 0, "line with data comes after the end-of-file record",
                     "lines with data come after the end-of-file record"};
const Kind kNoEnd{FaultKind::kNoEnd, 0, "has no end-of-file record",
                  "files have no end-of-file record"};
const Kind kBom{FaultKind::kByteOrderMark, 0, "starts with a UTF-8 byte-order mark",
                "files start with a byte-order mark"};
const Kind kNotQuelmHex{FaultKind::kOtherKind, 0, "is not Quelm hex", "files are not Quelm hex"};

Kind TypeKind(std::uint32_t type) {
    const std::string code = ByteText(type);
    return {FaultKind::kRecordType, type, "record of type " + code + " was read as data",
            "records of type " + code + " were read as data"};
}

// The value of the digit pair at `at`; the line is known to hold it, in digits.
std::uint32_t Pair(std::string_view line, std::size_t at) {
    return static_cast<std::uint32_t>(HexDigitValue(line[at]) * 16 + HexDigitValue(line[at + 1]));
}

// Whether the digit pairs of a whole record (without its colon: count to checksum) are all
// hexadecimal digits whose bytes sum to 0 modulo 256, as a right checksum makes them.
bool DigitsSumToZero(std::string_view pairs) {
    const DigitPairs read = ReadDigitPairs(pairs);
    return read.digits && (read.sum & 0xFF) == 0;
}

bool IsBlank(std::string_view text) {
    return text.find_first_not_of(" \t") == std::string_view::npos;
}

// Characters a record of count bytes has; one of a count of 0 or below has no data.
std::size_t RecordChars(std::int32_t count) {
    return quelm_hex::RecordChars(static_cast<std::size_t>(std::max(count, 0)));
}

std::string Printable(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7F) return std::string("'") + c + "'";
    return "byte " + ByteText(u);
}

std::string WhereStored(std::int32_t count, std::int64_t address) {
    if (count <= 0) return "it stores nothing";
    return CountText(static_cast<std::uint64_t>(count), "byte", "bytes") + " stored at " +
           OffsetRangeText(address, address + count - 1);
}

// What a record of another type means, and what the read does with it instead.
std::string TypeText(std::string_view line, std::uint32_t type, std::int32_t count,
                     std::int64_t address) {
    const bool whole = line.size() >= RecordChars(count);
    const auto digits = [&](std::size_t from, std::size_t n) {
        return std::string(line.substr(kDataAt + from, n));
    };
    std::string text = "record type ";
    text += ByteText(type);
    text += " (";
    switch (type) {
        case intel_hex::kEndOfFile:
            text += "an end-of-file record with data";
            break;
        case intel_hex::kExtendedSegmentAddress:
            text += "extended segment address";
            if (count == intel_hex::kFixedCounts[type] && whole) {
                const std::int64_t base = std::int64_t{Pair(line, kDataAt)} << 12 |
                                          std::int64_t{Pair(line, kDataAt + 2)} << 4;
                text += ' ';
                text += digits(0, 4);
                text += ": base ";
                text += OffsetText(base);
                text += ", not applied";
            }
            break;
        case intel_hex::kStartSegmentAddress:
            text += "start segment address";
            if (count == intel_hex::kFixedCounts[type] && whole) {
                text += ' ';
                text += digits(0, 4);
                text += ':';
                text += digits(4, 4);
            }
            break;
        case intel_hex::kExtendedLinearAddress:
            text += "extended linear address not written as :02000004, not applied";
            break;
        case intel_hex::kStartLinearAddress:
            text += "start linear address";
            if (count == intel_hex::kFixedCounts[type] && whole) {
                text += ' ';
                text += digits(0, 8);
            }
            break;
        default:
            text += "not an Intel HEX record type";
            break;
    }
    text += ") is read as data: ";
    text += WhereStored(count, address);
    return text;
}

}  // namespace

QuelmHexCheck::QuelmHexCheck(ReadWatch& watch)
    : TextCheck(watch, {ContentKind::kQuelmHex, kNotQuelmHex, ", not Quelm hex", " of 0xFF"}) {}

bool QuelmHexCheck::Rest::Take(std::string_view piece) {
    if (start_.size() < kShownChars) start_.append(piece.substr(0, kShownChars - start_.size()));
    if (column_ == 0) {
        const std::size_t first = piece.find_first_not_of(" \t");
        if (first == std::string_view::npos) {
            at_ += piece.size();
            return true;
        }
        column_ = at_ + first + 1;
        piece.remove_prefix(first);
    }
    const std::size_t room = kShownChars - text_.size();
    text_.append(piece.substr(0, room));
    more_ = piece.size() > room;
    return !more_;
}

bool QuelmHexCheck::BlankFrom(std::string_view line, std::size_t from) const {
    return IsBlank(line.substr(std::min(from, line.size()))) && rest_.blank();
}

bool QuelmHexCheck::CheckRecordShape(std::uint64_t line_number, std::string_view line,
                                     std::int32_t count) {
    // The common case, a whole record of digits with its checksum right and nothing after it,
    // in one pass over the pairs; anything else is looked at again by the reporting path.
    const std::size_t chars = RecordChars(count);
    if (line.size() == chars && line[0] == kColon && DigitsSumToZero(line.substr(kCountAt)))
        [[likely]]
        return true;
    return ReportRecordShape(line_number, line, count);
}

bool QuelmHexCheck::ReportRecordShape(std::uint64_t line_number, std::string_view line,
                                      std::int32_t count) {
    if (!line.starts_with(kColon)) {
        watch_.findings.Add(kNoColon, line_number, [&] {
            if (line.empty()) return std::string("an empty line is read as a record");
            return "no leading colon, but read as a record all the same (first character " +
                   Printable(line[0]) + ")";
        });
        return false;
    }
    const std::size_t chars = RecordChars(count);
    const std::size_t looked_at = std::min(line.size(), chars);
    // Digits and checksum in one pass over the pairs; a non-digit is looked for again only then.
    const DigitPairs pairs = ReadDigitPairs(line.substr(kCountAt, looked_at - kCountAt));
    if (!pairs.digits) {
        std::size_t at = kCountAt;
        while (HexDigitValue(line[at]) >= 0)
            ++at;
        watch_.findings.Add(kNotDigit, line_number, [&] {
            return Printable(line[at]) + " at column " + std::to_string(at + 1) +
                   " is not a hexadecimal digit (read as the digit -1)";
        });
        return false;
    }
    if (line.size() < chars) {
        watch_.findings.Add(kCutShort, line_number, [&] {
            if (line.size() < kDataAt)
                return "cut short at " + std::to_string(line.size()) +
                       " characters, before its data";
            const std::size_t data_chars =
                std::min(line.size() - kDataAt, chars - kDataAt - kChecksumChars);
            if (data_chars == chars - kDataAt - kChecksumChars)
                return std::string("cut short: its checksum is missing");
            const std::size_t missing = static_cast<std::size_t>(count) - data_chars / 2;
            std::string text = "cut short: " + std::to_string(missing) + " of its " +
                               std::to_string(count) + " bytes are missing and stored as 00";
            if (data_chars % 2 != 0) text += " (the one with a lone digit as that digit's value)";
            return text;
        });
        return false;
    }
    if (!BlankFrom(line, chars)) [[unlikely]] {
        watch_.findings.Add(kTooLong, line_number, [&] {
            // Shown from the first character that is not a blank, in the part kept or after it.
            const std::size_t first = line.find_first_not_of(" \t", chars);
            std::size_t column = rest_.column();
            std::string text = rest_.text();
            bool more = rest_.more();
            if (first != std::string_view::npos) {
                column = first + 1;
                text = std::string(line.substr(first)) + rest_.start();
                more = text.size() > Rest::kShownChars;
                text.resize(std::min(text.size(), Rest::kShownChars));
            }
            return "goes on after its checksum at column " + std::to_string(column) +
                   " (ignored): " + text + (more ? "..." : "");
        });
    }
    if ((pairs.sum & 0xFF) != 0) {
        const std::uint32_t written = Pair(line, chars - kChecksumChars);
        const std::uint32_t expected =
            IntelHexChecksum(static_cast<std::uint32_t>(pairs.sum) - written);
        watch_.findings.Add(kBadChecksum, line_number, [&] {
            return "checksum " + ByteText(written) + " is wrong; it would be " + ByteText(expected);
        });
    }
    return true;
}

void QuelmHexCheck::CheckAfterEnd(std::uint64_t line_number, std::string_view line) {
    if (end_record_line_ == 0 || BlankFrom(line, 0)) return;
    watch_.findings.Add(kAfterEnd, line_number, [&] {
        return "read after the end-of-file record at line " + std::to_string(end_record_line_);
    });
}

void QuelmHexCheck::OnSegment(const ParsedLine& parsed) {
    const Rest::Judging judging{rest_};
    KeepForSniffing(parsed.text);
    const std::string_view line = parsed.text;
    CheckAfterEnd(parsed.number, line);
    if (!CheckRecordShape(parsed.number, line, 2)) return;
    if (line[kDataAt] != '0' || line[kDataAt + 1] != '0') {
        watch_.standard_intel_hex = true;
        watch_.findings.Add(kSegmentAbove00FF, parsed.number, [&] {
            const std::string upper(line.substr(kDataAt, 4));
            return "extended linear address " + upper + " (base 0x" + upper +
                   "0000) is read by its low byte: the records after it land in block " +
                   OffsetText(parsed.segment) + " (from " +
                   OffsetText(std::int64_t{parsed.segment} << 16) + ")";
        });
    }
}

void QuelmHexCheck::OnSkipped(const ParsedLine& parsed) {
    const Rest::Judging judging{rest_};
    KeepForSniffing(parsed.text);
    const std::int32_t count = parsed.count;
    if (count > kMaxRecordBytes) {
        if (parsed.text.starts_with(kColon)) watch_.standard_intel_hex = true;
        watch_.findings.Add(kCountAbove16, parsed.number, [&] {
            return "count " + ByteText(static_cast<std::uint32_t>(count)) + " (" +
                   std::to_string(count) +
                   " bytes) is above 16: the line is skipped, its bytes are not stored";
        });
        return;
    }
    // A count field of "00": the end-of-file record, or a record of no bytes.
    if (!CheckRecordShape(parsed.number, parsed.text, 0)) return;
    if (Pair(parsed.text, kTypeAt) == 0x01 && end_record_line_ == 0)
        end_record_line_ = parsed.number;
}

void QuelmHexCheck::OnRecord(const ParsedLine& parsed) {
    const Rest::Judging judging{rest_};
    KeepForSniffing(parsed.text);
    const std::string_view line = parsed.text;
    CheckAfterEnd(parsed.number, line);
    if (parsed.common_line) [[likely]] {
        MarkStored(parsed);
        return;
    }
    if (line.empty() || ((line[0] == ' ' || line[0] == '\t') && BlankFrom(line, 0))) {
        // An empty line is a record of no bytes at the segment's start; it matters only where
        // it makes the output longer, which an empty line in block 0 never does.
        if (parsed.address != 0) {
            watch_.findings.Add(kNoColon, parsed.number, [&] {
                return "an empty line is read as a record of no bytes at " +
                       OffsetText(parsed.address) +
                       ", which makes the output reach at least that far";
            });
        }
        return;
    }
    if (CheckRecordShape(parsed.number, line, parsed.count) && line.size() > kTypeAt + 1) {
        const std::uint32_t type = Pair(line, kTypeAt);
        if (type != kDataRecord) {
            if (type == intel_hex::kExtendedSegmentAddress ||
                type == intel_hex::kStartSegmentAddress || type == intel_hex::kStartLinearAddress)
                watch_.standard_intel_hex = true;
            watch_.findings.Add(TypeKind(type), parsed.number,
                                [&] { return TypeText(line, type, parsed.count, parsed.address); });
        }
    }
    MarkStored(parsed);
}

void QuelmHexCheck::OnLine(const ParsedLine& line) {
    if (line.as == ParsedLine::As::kSegment) return OnSegment(line);
    if (line.as == ParsedLine::As::kSkipped) return OnSkipped(line);
    OnRecord(line);
}

void QuelmHexCheck::FinishText() {
    if (end_record_line_ == 0 && !watch_.refused) {
        watch_.findings.Add(kNoEnd, 0,
                            [] { return std::string("no end-of-file record (:00000001FF)"); });
    }
}

void QuelmHexCheck::FinishOwnKind(const Sniff& sniff) {
    if (sniff.utf8_bom) {
        watch_.findings.Add(kBom, 0, [] {
            return std::string(
                "starts with a UTF-8 byte-order mark, which the read takes as characters of line "
                "1");
        });
    }
}

}  // namespace binquelm
