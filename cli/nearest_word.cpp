#include "nearest_word.h"

#include <algorithm>
#include <string>
#include <vector>

namespace binquelm::cli {

namespace {

// "TO_QUELM" is as near to-quelm as "to-quelm" is.
std::string Folded(std::string_view word) {
    std::string folded(word);
    for (char& c : folded) {
        if (c == '_') c = '-';
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
}

std::size_t AllowedEdits(std::size_t length) {
    return length <= 2 ? 0 : length <= 4 ? 1 : 2;
}

}  // namespace

std::size_t EditDistance(std::string_view a, std::string_view b) {
    // Three rows of the table: the one before the last is needed for a swap.
    const std::size_t width = b.size() + 1;
    std::vector<std::size_t> before(width), last(width), row(width);
    for (std::size_t j = 0; j < width; ++j)
        last[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        row[0] = i;
        for (std::size_t j = 1; j < width; ++j) {
            const std::size_t substitution = last[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            row[j] = std::min({last[j] + 1, row[j - 1] + 1, substitution});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                row[j] = std::min(row[j], before[j - 2] + 1);
        }
        std::swap(before, last);
        std::swap(last, row);
    }
    return last[b.size()];
}

std::optional<std::size_t> NearestWord(std::string_view word,
                                       std::span<const std::string_view> choices) {
    const std::string folded = Folded(word);
    std::optional<std::size_t> nearest;
    std::size_t nearest_distance = AllowedEdits(folded.size()) + 1;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        const std::size_t distance = EditDistance(folded, Folded(choices[i]));
        if (distance < nearest_distance) {
            nearest = i;
            nearest_distance = distance;
        }
    }
    return nearest;
}

}  // namespace binquelm::cli
