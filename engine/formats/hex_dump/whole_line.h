#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "formats/hex_dump/layout.h"

namespace binquelm::hex_dump {

// The shortest line of the dump writer's layout: an address of one digit.
inline constexpr std::size_t kShortestWriterLine = 1 + 1 + kPairsEndAfterColon;
inline constexpr std::size_t kMaxAddressDigits = 8;

// Whether line is the dump writer's own line, whole: a bare address of one to kMaxAddressDigits
// digits, the colon, two blanks, sixteen digit pairs each followed by a blank or a hyphen (the
// last by anything), and nothing after the sixteenth pair that reads as a seventeenth byte (a
// separator and a digit). Digits are of either case. If so, address holds the address's value
// and bytes the sixteen bytes, which is what sifting the line gives; bytes may be written over
// either way.
//
// The common line, looked at and decoded at once, so that neither the reader nor its check has
// anything left to look at.
bool DecodeWriterLine(std::string_view line, std::uint32_t& address, std::uint8_t* bytes);

}  // namespace binquelm::hex_dump
