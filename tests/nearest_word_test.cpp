// The nearest word to a mistyped command or option.

#include "nearest_word.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <vector>

namespace binquelm::cli {
namespace {

TEST(EditDistance, CountsInsertionsDeletionsSubstitutionsAndSwaps) {
    const struct {
        std::string_view a, b;
        std::size_t distance;
    } cases[] = {
        {"", "", 0},
        {"", "info", 4},
        {"check", "check", 0},
        {"chek", "check", 1},         // one left out
        {"checkk", "check", 1},       // one too many
        {"chack", "check", 1},        // one wrong
        {"bsae", "base", 1},          // two neighbours swapped
        {"to-qulem", "to-quelm", 1},  // "el" swapped
        {"compre", "compare", 1},
        {"ab", "ba", 1},
        {"ca", "abc", 3},  // each letter edited once: no swap after an insertion
        {"kitten", "sitting", 3},
        {"bin-to-quelm", "quelm-to-bin", 10},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EditDistance(c.a, c.b), c.distance) << c.a << " / " << c.b;
        EXPECT_EQ(EditDistance(c.b, c.a), c.distance) << c.b << " / " << c.a;
    }
}

TEST(NearestWord, FindsTheNearChoiceAndNoneWhenNoneIsNear) {
    const std::vector<std::string_view> commands = {
        "bin-to-dump", "dump-to-bin", "bin-to-quelm", "quelm-to-bin", "to-quelm",
        "to-bin",      "to-dump",     "check",        "info",         "compare"};
    const std::vector<std::string_view> options = {"as", "all", "base", "help"};
    const struct {
        std::string_view word;
        const std::vector<std::string_view>& choices;
        std::optional<std::string_view> nearest;
    } cases[] = {
        {"compre", commands, "compare"},
        {"chek", commands, "check"},
        {"ifno", commands, "info"},
        {"to-qulem", commands, "to-quelm"},
        {"to_quelm", commands, "to-quelm"},  // "_" for "-" is no edit
        {"CHECK", commands, "check"},        // nor is the letter case
        {"Bin_To_Dump", commands, "bin-to-dump"},
        {"bin-to-qulem", commands, "bin-to-quelm"},
        {"bin-to-qelem", commands, "bin-to-quelm"},  // two edits in a long word
        {"tobin", commands, "to-bin"},
        {"to-bim", commands, "to-bin"},
        {"quelm", commands, std::nullopt},  // three from to-quelm
        {"sideways", commands, std::nullopt},
        {"help", commands, std::nullopt},
        {"cheeck", commands, "check"},
        {"chk", commands, std::nullopt},  // two edits in a word of three letters
        {"7", commands, std::nullopt},
        {"", commands, std::nullopt},
        {"bsae", options, "base"},
        {"al", options, std::nullopt},  // a word of two letters is near anything
        {"alll", options, "all"},
        {"as-c", options, std::nullopt},
        {"hlep", options, "help"},
        {"x", options, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto found = NearestWord(c.word, c.choices);
        ASSERT_EQ(found.has_value(), c.nearest.has_value()) << c.word;
        if (found) {
            EXPECT_EQ(c.choices[*found], *c.nearest) << c.word;
        }
    }
}

TEST(NearestWord, TheFirstOfEquallyNearChoicesWins) {
    const std::vector<std::string_view> sides = {"as-a", "as-b"};
    const auto found = NearestWord("as-c", sides);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found, 0u);
}

}  // namespace
}  // namespace binquelm::cli
