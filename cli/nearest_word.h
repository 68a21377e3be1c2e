#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

// What a mistyped command or option was probably meant to be.
namespace binquelm::cli {

// The number of single-letter insertions, deletions, substitutions and swaps of two neighbours
// that turn a into b (Damerau-Levenshtein, each letter edited once).
std::size_t EditDistance(std::string_view a, std::string_view b);

// The index of the choice nearest to word, or none when none is near: letter case and "_" for
// "-" are not counted, and at most one edit is allowed in a word of up to four letters, two in a
// longer one (none in one of two letters, where any word would be near). The first of equally
// near choices wins.
std::optional<std::size_t> NearestWord(std::string_view word,
                                       std::span<const std::string_view> choices);

}  // namespace binquelm::cli
