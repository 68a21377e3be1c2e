#include "job/conversions.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace binquelm {

const ConversionRow* ConversionOfWord(std::string_view word) {
    std::string lower(word);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const ConversionRow& row : kConversions) {
        if (lower == row.word) return &row;
        if (row.window_direction != direction::kNone &&
            lower == std::to_string(row.window_direction))
            return &row;
    }
    return nullptr;
}

std::string_view DirectionWord(ConversionDirection direction) {
    for (const ConversionRow& row : kConversions)
        if (row.window_direction == direction && direction != direction::kNone) return row.word;
    return "?";
}

ConversionDirection DirectDirection(ContentKind kind, OutputForm form) {
    for (const ConversionRow& row : kConversions)
        if (row.input == kind && row.form == form) return row.window_direction;
    return direction::kNone;
}

}  // namespace binquelm
