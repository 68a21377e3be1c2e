#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "image/address_image.h"
#include "job/merge_recipe.h"
#include "job/merge_words.h"
#include "job/recipe_toml.h"

namespace binquelm {

// A table of a recipe: the keys it takes, and how texts name it.
struct RecipeSection {
    std::string_view name;    // "input", whose keys are named "input.file"; "" for the top
    std::string_view header;  // "[[input]]"; "" for the top
    std::span<const std::string_view> keys;
};

// In a "..." string of TOML a backslash begins an escape, as in most Windows paths.
inline constexpr std::string_view kWindowsPathHint =
    "in \"...\" a backslash begins an escape (\\f, \\b, \\u0000): write a Windows path in single "
    "quotes, 'C:\\firmware\\boot.hex'";

// What a value looks like, for the texts that ask for one.
inline constexpr std::string_view kAddressExample = "0x08000000";
inline constexpr std::string_view kRangeExample = "\"0x08000000..0x08020000\"";

// A text as a TOML basic string writes it, so that a key or value holding quotes, line breaks or
// other control characters shows what it holds.
std::string Quoted(std::string_view text);

// The values of a recipe, each read as the kind its key asks for. Every fault is noted with its
// line and reading goes on, so that the first line's fault can be reported, whatever the order
// toml++ keeps the keys in. A reader gives none for a value it refused.
class RecipeValues {
  public:
    explicit RecipeValues(std::string folder) : folder_(std::move(folder)) {}

    void Fail(std::uint64_t line, std::string text);
    void Fail(const toml::node& node, std::string text);
    // "base is a string; it must be an integer: 0x08000000".
    void WrongType(const toml::node& node, const std::string& name, std::string_view wanted,
                   std::string_view example);
    // "[[crc]] has no at: add at = 0x0801FFFC".
    void Missing(const toml::table& table, const RecipeSection& section, std::string_view key,
                 std::string_view example);

    // Notes each key the section does not take, with the keys it does, and the tables that take
    // it when others do: a key below a table header belongs to that table in TOML. True when every
    // key is taken; a table with a key it does not take is not said to lack one, as the unknown
    // key is mostly the missing one misspelt ("fil" for "file").
    bool CheckKeys(const toml::table& table, const RecipeSection& section,
                   std::span<const RecipeSection* const> all);

    std::optional<std::int64_t> Integer(const toml::node& node, const std::string& name,
                                        std::string_view example);
    std::optional<std::uint64_t> Address(const toml::node& node, const std::string& name,
                                         std::string_view example = kAddressExample);
    const std::string* String(const toml::node& node, const std::string& name,
                              std::string_view example);
    std::optional<bool> Boolean(const toml::node& node, const std::string& name);

    // A word the command line takes too, read by its parser, whose text a refusal gives.
    template <typename T>
    std::optional<T> ParsedWord(const toml::node& node, const std::string& name,
                                std::string_view example, Word<T> (*parse)(std::string_view)) {
        const std::string* text = String(node, name, example);
        if (text == nullptr) return std::nullopt;
        auto word = parse(*text);
        if (word) return std::move(*word);
        Fail(node, name + " " + Quoted(*text) + ": " + word.error().text);
        return std::nullopt;
    }

    std::optional<ByteRange> Range(const toml::node& node, const std::string& name);
    // An array of range strings; the ranges read, the others noted.
    std::vector<ByteRange> Ranges(const toml::node& node, const std::string& name);
    // A file name, read from the recipe's folder unless absolute.
    std::optional<std::string> Path(const toml::node& node, const std::string& name,
                                    std::string_view example);
    // The tables of [[input]] or [[crc]]; those the array holds inline are the same to TOML.
    std::vector<const toml::table*> Tables(const toml::node& node, const RecipeSection& section);

    bool failed() const { return !faults_.empty(); }
    // Only when failed(): the fault on the first line, the recipe as a whole (line 0) after every
    // line; the first noted of those on one line.
    RecipeError FirstFault() const;

  private:
    std::string folder_;
    std::vector<RecipeError> faults_;
};

}  // namespace binquelm
