#include "checksum/custom_crc_text.h"

#include <array>
#include <cstdio>
#include <optional>

#include "checksum/text_support.h"

namespace binquelm::checksum {
namespace {

constexpr std::string_view kHexPrefix = "0x";
constexpr std::string_view kTrue = "true";
constexpr std::string_view kFalse = "false";

enum Key { kWidth, kPoly, kInit, kRefin, kRefout, kXorout, kKeyCount };
constexpr std::array<std::string_view, kKeyCount> kKeys = {
    custom_key::kWidth, custom_key::kPoly,   custom_key::kInit,
    custom_key::kRefin, custom_key::kRefout, custom_key::kXorout};

std::optional<Key> KeyOf(std::string_view text) {
    for (int key = 0; key < kKeyCount; ++key) {
        if (EqualsIgnoringCase(text, kKeys[key])) return static_cast<Key>(key);
    }
    return std::nullopt;
}

// What stands after "CRC" and blanks: "(" and the rest, or nothing when the text is no
// custom form.
std::optional<std::string_view> AfterWord(std::string_view text) {
    text = TrimBlanks(text);
    if (text.size() < kCustomCrcWord.size() ||
        !EqualsIgnoringCase(text.substr(0, kCustomCrcWord.size()), kCustomCrcWord)) {
        return std::nullopt;
    }
    text = TrimBlanks(text.substr(kCustomCrcWord.size()));
    if (text.empty() || text.front() != kCustomCrcOpen) return std::nullopt;
    return text;
}

struct Number {
    bool is_number = false;
    bool fits_64_bits = false;
    std::uint64_t value = 0;
};

int DigitValue(char c, int base) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    return digit < base ? digit : -1;
}

// Hex with 0x, or decimal.
Number ParseNumber(std::string_view text) {
    int base = 10;
    if (text.size() > kHexPrefix.size() &&
        EqualsIgnoringCase(text.substr(0, kHexPrefix.size()), kHexPrefix)) {
        base = 16;
        text.remove_prefix(kHexPrefix.size());
    }
    Number number;
    if (text.empty()) return number;
    number.fits_64_bits = true;
    const std::uint64_t max = ~std::uint64_t{0};
    for (const char c : text) {
        const int digit = DigitValue(c, base);
        if (digit < 0) return Number{};
        const auto d = static_cast<std::uint64_t>(digit);
        if (number.value > (max - d) / static_cast<std::uint64_t>(base)) {
            number.fits_64_bits = false;
        }
        number.value = number.value * static_cast<std::uint64_t>(base) + d;
    }
    number.is_number = true;
    return number;
}

// The fields as written, each key at most once.
using Fields = std::array<std::optional<std::string_view>, kKeyCount>;

std::optional<NameError> SplitFields(std::string_view list, Fields& fields) {
    if (TrimBlanks(list).empty()) return std::nullopt;  // "CRC()": width is missing
    while (true) {
        const std::size_t end = std::min(list.find(kFieldSeparator), list.size());
        const std::string_view field = TrimBlanks(list.substr(0, end));
        if (field.empty()) return NameError{NameFault::kEmptyField, {}, {}};
        const std::size_t equals = field.find(kKeyValueSeparator);
        if (equals == std::string_view::npos) {
            return NameError{NameFault::kNoValue, std::string(field), {}};
        }
        const std::string_view key_text = TrimBlanks(field.substr(0, equals));
        const std::optional<Key> key = KeyOf(key_text);
        if (!key) return NameError{NameFault::kUnknownKey, std::string(key_text), {}};
        if (fields[*key]) return NameError{NameFault::kRepeatedKey, std::string(kKeys[*key]), {}};
        fields[*key] = TrimBlanks(field.substr(equals + 1));
        if (end == list.size()) return std::nullopt;
        list.remove_prefix(end + 1);
    }
}

std::optional<NameError> ReadValue(const Fields& fields, Key key, int width, std::uint64_t& value) {
    if (!fields[key]) return std::nullopt;
    const std::string text(*fields[key]);
    const Number number = ParseNumber(text);
    if (!number.is_number) {
        return NameError{NameFault::kNotANumber, std::string(kKeys[key]), text};
    }
    if (!number.fits_64_bits || (number.value & ~WidthMask(width)) != 0) {
        return NameError{NameFault::kTooWide, std::string(kKeys[key]), text, width};
    }
    value = number.value;
    return std::nullopt;
}

std::optional<NameError> ReadTruth(const Fields& fields, Key key, bool& truth) {
    if (!fields[key]) return std::nullopt;
    if (EqualsIgnoringCase(*fields[key], kTrue)) {
        truth = true;
    } else if (EqualsIgnoringCase(*fields[key], kFalse)) {
        truth = false;
    } else {
        return NameError{NameFault::kNotATruth, std::string(kKeys[key]), std::string(*fields[key])};
    }
    return std::nullopt;
}

std::optional<NameError> ReadWidth(const Fields& fields, int& width) {
    const std::string text(*fields[kWidth]);
    const Number number = ParseNumber(text);
    if (!number.is_number) {
        return NameError{NameFault::kNotANumber, std::string(custom_key::kWidth), text};
    }
    if (!number.fits_64_bits || number.value < kMinCrcWidth || number.value > kMaxCrcWidth) {
        return NameError{NameFault::kWidthOutOfRange, std::string(custom_key::kWidth), text};
    }
    width = static_cast<int>(number.value);
    return std::nullopt;
}

std::string Hex(std::uint64_t value, int width) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%0*llX", (width + 3) / 4,
                  static_cast<unsigned long long>(value));
    return text;
}

}  // namespace

bool IsCustomCrcText(std::string_view text) {
    return AfterWord(text).has_value();
}

Expected<CrcParameters, NameError> ParseCustomCrc(std::string_view text) {
    const std::string whole(TrimBlanks(text));
    std::string_view rest = AfterWord(text).value_or(std::string_view{});
    if (rest.size() < 2 || rest.back() != kCustomCrcClose) {
        return NameError{NameFault::kNotClosed, whole, {}};
    }
    const std::string_view list = rest.substr(1, rest.size() - 2);
    if (list.find(kCustomCrcClose) != std::string_view::npos ||
        list.find(kCustomCrcOpen) != std::string_view::npos) {
        return NameError{NameFault::kNotClosed, whole, {}};
    }

    Fields fields;
    if (auto error = SplitFields(list, fields)) return *error;
    for (const Key required : {kWidth, kPoly}) {
        if (!fields[required]) {
            return NameError{NameFault::kMissingKey, std::string(kKeys[required]), {}};
        }
    }
    CrcParameters parameters;
    if (auto error = ReadWidth(fields, parameters.width)) return *error;
    const int width = parameters.width;
    if (auto error = ReadValue(fields, kPoly, width, parameters.poly)) return *error;
    if (auto error = ReadValue(fields, kInit, width, parameters.init)) return *error;
    if (auto error = ReadTruth(fields, kRefin, parameters.refin)) return *error;
    if (auto error = ReadTruth(fields, kRefout, parameters.refout)) return *error;
    if (auto error = ReadValue(fields, kXorout, width, parameters.xorout)) return *error;
    if (parameters.poly == 0) {
        return NameError{NameFault::kZeroPolynomial, std::string(custom_key::kPoly),
                         std::string(*fields[kPoly])};
    }
    return parameters;
}

std::string CustomCrcText(const CrcParameters& p) {
    auto truth = [](bool value) { return std::string(value ? kTrue : kFalse); };
    std::string text(kCustomCrcWord);
    text += kCustomCrcOpen;
    auto add = [&text](std::string_view key, const std::string& value, bool last = false) {
        text += key;
        text += kKeyValueSeparator;
        text += value;
        text += last ? kCustomCrcClose : kFieldSeparator;
    };
    add(custom_key::kWidth, std::to_string(p.width));
    add(custom_key::kPoly, Hex(p.poly, p.width));
    add(custom_key::kInit, Hex(p.init, p.width));
    add(custom_key::kRefin, truth(p.refin));
    add(custom_key::kRefout, truth(p.refout));
    add(custom_key::kXorout, Hex(p.xorout, p.width), true);
    return text;
}

}  // namespace binquelm::checksum
