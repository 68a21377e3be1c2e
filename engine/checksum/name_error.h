#pragma once

#include <string>
#include <string_view>

namespace binquelm::checksum {

// Why a text names no checksum.
enum class NameFault {
    kUnknownName,      // subject: the text
    kNotClosed,        // the custom form does not end with its ")"; subject: the text
    kEmptyField,       // two commas in a row, or one at the end
    kNoValue,          // subject: the field without "="
    kUnknownKey,       // subject: the key
    kRepeatedKey,      // subject: the key
    kMissingKey,       // subject: "width" or "poly"
    kNotANumber,       // subject: the key; value: its text
    kNotATruth,        // subject: the key; value: its text, neither true nor false
    kWidthOutOfRange,  // subject: "width"; value: its text
    kTooWide,          // subject: the key; value: its text; width: the CRC's
    kZeroPolynomial,   // subject: "poly"; value: its text
};

struct NameError {
    NameFault fault;
    std::string subject;
    std::string value;
    int width = 0;

    // The sentence a user is shown; for an unknown name it lists the known ones.
    std::string Text() const;

    friend bool operator==(const NameError&, const NameError&) = default;
};

}  // namespace binquelm::checksum
