#include "job/merge_words.h"

#include <limits>

#include "base/number_text.h"

namespace binquelm {

namespace {

constexpr std::uint64_t kMaxAddress = std::numeric_limits<std::uint64_t>::max();

WordError Error(std::string text) {
    return WordError{std::move(text)};
}

}  // namespace

Word<std::uint64_t> ParseAddressWord(std::string_view text) {
    const Address address = ParseAddress(text);
    if (!address) return Error(AddressFaultReason(address.fault, text));
    return *address;
}

Word<ByteRange> ParseRangeWord(std::string_view text) {
    const std::size_t dots = text.find("..");
    const std::size_t plus = text.find('+');
    if (dots == std::string_view::npos && plus == std::string_view::npos)
        return Error("a range is START..END (END not included) or START+LENGTH");
    const bool by_end = dots != std::string_view::npos;
    const std::size_t cut = by_end ? dots : plus;
    const auto start = ParseAddressWord(text.substr(0, cut));
    if (!start) return Error("START: " + start.error().text);
    const auto second = ParseAddressWord(text.substr(cut + (by_end ? 2 : 1)));
    if (!second) return Error((by_end ? "END: " : "LENGTH: ") + second.error().text);
    if (by_end && *second <= *start)
        return Error("END is not after START: the range would hold no byte");
    if (!by_end && *second == 0) return Error("LENGTH is 0: the range would hold no byte");
    if (!by_end && *second - 1 > kMaxAddress - *start) return Error("the range runs past 2^64");
    return ByteRange{*start, by_end ? *second - 1 : *start + (*second - 1)};
}

Word<MergeInput> ParseInputWord(std::string_view text) {
    MergeInput input;
    input.shown_as = std::string(text);
    input.path = std::string(text);
    const std::size_t at = text.rfind('@');
    if (at == std::string_view::npos) return input;
    std::string_view where = text.substr(at + 1);
    const char sign =
        !where.empty() && (where.front() == '+' || where.front() == '-') ? where.front() : '\0';
    if (sign != '\0') where.remove_prefix(1);
    const Address address = ParseAddress(where);
    // "fw@v2.bin" is a name; "fw.bin@08000000" is an address written wrong.
    if (address.fault == AddressFault::kNotANumber || address.fault == AddressFault::kEmpty) {
        if (sign == '+') return Error("@+: no offset after it");
        if (sign == '-') return Error("@-: no offset after it");
        return input;
    }
    if (!address) return Error(AddressFaultReason(address.fault, where));
    if (at == 0) return Error("no file before the '@'");
    input.path = std::string(text.substr(0, at));
    if (sign == '\0') {
        input.at = *address;
    } else if (*address > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return Error("the offset is too large");
    } else {
        const auto offset = static_cast<std::int64_t>(*address);
        input.shift = sign == '+' ? offset : -offset;
    }
    return input;
}

Word<MergeFill> ParseFillWord(std::string_view text) {
    const std::size_t colon = text.find(':');
    const auto byte = ParseAddressWord(text.substr(0, colon));
    if (!byte) return Error("BYTE: " + byte.error().text);
    if (*byte > 0xFF) return Error("BYTE: more than 0xFF, one byte");
    MergeFill fill;
    fill.byte = static_cast<std::uint8_t>(*byte);
    if (colon == std::string_view::npos) return fill;
    const auto range = ParseRangeWord(text.substr(colon + 1));
    if (!range) return Error("RANGE: " + range.error().text);
    fill.range = *range;
    return fill;
}

Word<MergeChecksum> ParseChecksumWord(std::string_view text) {
    const std::size_t colon = text.find(':');
    const std::size_t at_sign = text.rfind('@');
    if (colon == std::string_view::npos || at_sign == std::string_view::npos || at_sign < colon) {
        return Error("write ALGORITHM:RANGE@ADDRESS, and :be after it for a big-endian value");
    }
    MergeChecksum checksum;
    checksum.shown_as = std::string(text);
    checksum.algorithm = std::string(text.substr(0, colon));
    if (checksum.algorithm.empty()) return Error("ALGORITHM is empty");
    const auto range = ParseRangeWord(text.substr(colon + 1, at_sign - colon - 1));
    if (!range) return Error("RANGE: " + range.error().text);
    checksum.range = *range;
    std::string_view address = text.substr(at_sign + 1);
    if (const std::size_t order = address.find(':'); order != std::string_view::npos) {
        const std::string_view word = address.substr(order + 1);
        if (word != "le" && word != "be")
            return Error("the byte order is le or be, not '" + std::string(word) + "'");
        checksum.big_endian = word == "be";
        address = address.substr(0, order);
    }
    const auto place = ParseAddressWord(address);
    if (!place) return Error("ADDRESS: " + place.error().text);
    checksum.at = *place;
    return checksum;
}

Word<OverlapPolicy> ParseOverlapWord(std::string_view text) {
    if (text == "error") return OverlapPolicy::kError;
    if (text == "same") return OverlapPolicy::kSame;
    if (text == "later") return OverlapPolicy::kLater;
    if (text == "earlier") return OverlapPolicy::kEarlier;
    return Error("the overlap policy is error, same, later or earlier");
}

Word<OutputForm> ParseFormWord(std::string_view text) {
    if (const auto form = OutputFormFromWord(text)) return *form;
    std::string words;
    for (const OutputFormRow& row : kOutputForms)
        words += (words.empty()                        ? ""
                  : &row == std::end(kOutputForms) - 1 ? " or "
                                                       : ", ") +
                 std::string(row.word);
    return Error("the output form is " + words);
}

}  // namespace binquelm
