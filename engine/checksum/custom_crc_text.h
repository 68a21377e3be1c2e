#pragma once

#include <string>
#include <string_view>

#include "base/expected.h"
#include "checksum/crc_parameters.h"
#include "checksum/name_error.h"

namespace binquelm::checksum {

// A CRC of the user's own parameters, in one word that fits an option's value:
//
//   CRC(width=16,poly=0x1021,init=0xFFFF,refin=false,refout=false,xorout=0)
//       |        |           |           |           |            |
//       1..64    required    0           false       false        0       <- when left out
//
// Keys in any order and any case, blanks around them allowed; numbers in hex with 0x or in
// decimal, each within the width. No ':' or '@', which separate the fields of --crc.
inline constexpr std::string_view kCustomCrcWord = "CRC";
inline constexpr char kCustomCrcOpen = '(';
inline constexpr char kCustomCrcClose = ')';
inline constexpr char kFieldSeparator = ',';
inline constexpr char kKeyValueSeparator = '=';
inline constexpr std::string_view kCustomCrcForm =
    "CRC(width=W,poly=P,init=I,refin=B,refout=B,xorout=X)";

namespace custom_key {
inline constexpr std::string_view kWidth = "width";
inline constexpr std::string_view kPoly = "poly";
inline constexpr std::string_view kInit = "init";
inline constexpr std::string_view kRefin = "refin";
inline constexpr std::string_view kRefout = "refout";
inline constexpr std::string_view kXorout = "xorout";
}  // namespace custom_key

// Whether text is meant as the custom form: "CRC" and then "(", blanks around them allowed.
bool IsCustomCrcText(std::string_view text);

// The parameters of a text for which IsCustomCrcText() holds, or the first fault found.
Expected<CrcParameters, NameError> ParseCustomCrc(std::string_view text);

// The custom form with every key, in the order above, values in hex of the width's digits:
// "CRC(width=16,poly=0x1021,init=0xFFFF,refin=false,refout=false,xorout=0x0000)".
std::string CustomCrcText(const CrcParameters& parameters);

}  // namespace binquelm::checksum
