#pragma once

#include <string_view>

namespace binquelm::checksum {

// text without blanks (spaces, tabs) at either end.
std::string_view TrimBlanks(std::string_view text);

// Equal but for the case of ASCII letters.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace binquelm::checksum
