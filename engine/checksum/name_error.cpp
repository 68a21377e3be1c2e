#include "checksum/name_error.h"

#include "checksum/catalogue.h"
#include "checksum/crc_parameters.h"
#include "checksum/custom_crc_text.h"

namespace binquelm::checksum {
namespace {

std::string Quoted(std::string_view text) {
    std::string quoted(1, '"');
    quoted += text;
    quoted += '"';
    return quoted;
}

std::string KnownNames() {
    std::string list;
    for (const std::string_view name : CatalogueNames()) {
        list += name;
        list += ", ";
    }
    return list + "and " + std::string(kCustomCrcForm);
}

std::string KeyList() {
    using namespace custom_key;
    return std::string(kWidth) + ", " + std::string(kPoly) + ", " + std::string(kInit) + ", " +
           std::string(kRefin) + ", " + std::string(kRefout) + " and " + std::string(kXorout);
}

}  // namespace

std::string NameError::Text() const {
    const std::string field = subject + "=" + value;
    switch (fault) {
        case NameFault::kUnknownName:
            return "unknown checksum " + Quoted(subject) + "; the known ones are " + KnownNames();
        case NameFault::kNotClosed:
            return "the custom CRC " + Quoted(subject) + " must end with its one \")\"";
        case NameFault::kEmptyField:
            return "the custom CRC has an empty field (two commas in a row, or one at the end)";
        case NameFault::kNoValue:
            return Quoted(subject) + " in the custom CRC has no \"=value\"";
        case NameFault::kUnknownKey:
            return "unknown key " + Quoted(subject) + " in the custom CRC; the keys are " +
                   KeyList();
        case NameFault::kRepeatedKey:
            return Quoted(subject) + " is given more than once in the custom CRC";
        case NameFault::kMissingKey:
            return "the custom CRC needs " + subject + "=";
        case NameFault::kNotANumber:
            return field + " in the custom CRC is not a number (hex with 0x, or decimal)";
        case NameFault::kNotATruth:
            return field + " in the custom CRC is neither true nor false";
        case NameFault::kWidthOutOfRange:
            return field + " in the custom CRC is not a width from " +
                   std::to_string(kMinCrcWidth) + " to " + std::to_string(kMaxCrcWidth);
        case NameFault::kTooWide:
            return field + " in the custom CRC does not fit in its width of " +
                   std::to_string(width) + " bits";
        case NameFault::kZeroPolynomial:
            return field + " in the custom CRC is no polynomial: it needs a bit set";
    }
    return "unknown checksum " + Quoted(subject);
}

}  // namespace binquelm::checksum
