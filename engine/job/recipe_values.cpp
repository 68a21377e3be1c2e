#include "job/recipe_values.h"

#include <algorithm>
#include <limits>

#include "job/recipe_paths.h"

namespace binquelm {

namespace {

bool Takes(const RecipeSection& section, std::string_view key) {
    return std::find(section.keys.begin(), section.keys.end(), key) != section.keys.end();
}

template <typename Words>
std::string Listed(const Words& words) {
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0) text += i + 1 == words.size() ? " and " : ", ";
        text += words[i];
    }
    return text;
}

std::string_view TypeName(const toml::node& node) {
    switch (node.type()) {
        case toml::node_type::table:
            return "a table";
        case toml::node_type::array:
            return node.as_array()->is_array_of_tables() ? "an array of tables" : "an array";
        case toml::node_type::string:
            return "a string";
        case toml::node_type::integer:
            return "an integer";
        case toml::node_type::floating_point:
            return "a float";
        case toml::node_type::boolean:
            return "a boolean";
        case toml::node_type::date:
            return "a date";
        case toml::node_type::time:
            return "a time";
        case toml::node_type::date_time:
            return "a date-time";
        case toml::node_type::none:
            break;
    }
    return "nothing";
}

bool IsControl(char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
}

}  // namespace

std::string Quoted(std::string_view text) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string quoted = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (IsControl(c)) {
            quoted += "\\u00";
            quoted += kDigits[byte >> 4];
            quoted += kDigits[byte & 0xF];
        } else {
            quoted += c;
        }
    }
    return quoted + '"';
}

void RecipeValues::Fail(std::uint64_t line, std::string text) {
    faults_.push_back({line, std::move(text)});
}

void RecipeValues::Fail(const toml::node& node, std::string text) {
    Fail(node.source().begin.line, std::move(text));
}

void RecipeValues::WrongType(const toml::node& node, const std::string& name,
                             std::string_view wanted, std::string_view example) {
    Fail(node, name + " is " + std::string(TypeName(node)) + "; it must be " + std::string(wanted) +
                   ": " + std::string(example));
}

void RecipeValues::Missing(const toml::table& table, const RecipeSection& section,
                           std::string_view key, std::string_view example) {
    Fail(table, std::string(section.header) + " has no " + std::string(key) + ": add " +
                    std::string(key) + " = " + std::string(example));
}

bool RecipeValues::CheckKeys(const toml::table& table, const RecipeSection& section,
                             std::span<const RecipeSection* const> all) {
    bool all_taken = true;
    for (const auto& [key, node] : table) {
        const std::string_view name = key.str();
        if (Takes(section, name)) continue;
        std::string text = "unknown key " + Quoted(name);
        if (section.header.empty()) {
            text += "; a recipe takes ";
        } else {
            text += " in " + std::string(section.header) + "; it takes ";
        }
        text += Listed(section.keys);
        std::vector<std::string_view> elsewhere;
        for (const RecipeSection* other : all)
            if (other != &section && Takes(*other, name)) elsewhere.push_back(other->header);
        if (!elsewhere.empty() && elsewhere.front().empty()) {
            text += " (" + std::string(name) +
                    " belongs to the whole recipe: write it above the first [table])";
        } else if (!elsewhere.empty()) {
            text += " (" + std::string(name) + " belongs in " + Listed(elsewhere) + ")";
        }
        Fail(key.source().begin.line, std::move(text));
        all_taken = false;
    }
    return all_taken;
}

std::optional<std::int64_t> RecipeValues::Integer(const toml::node& node, const std::string& name,
                                                  std::string_view example) {
    if (const auto* value = node.as_integer()) return value->get();
    WrongType(node, name, "an integer", example);
    return std::nullopt;
}

std::optional<std::uint64_t> RecipeValues::Address(const toml::node& node, const std::string& name,
                                                   std::string_view example) {
    const auto value = Integer(node, name, example);
    if (!value) return std::nullopt;
    if (*value < 0) {
        Fail(node, name + " is " + std::to_string(*value) + "; an address is never negative");
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(*value);
}

const std::string* RecipeValues::String(const toml::node& node, const std::string& name,
                                        std::string_view example) {
    if (const auto* value = node.as_string()) return &value->get();
    WrongType(node, name, "a string", example);
    return nullptr;
}

std::optional<bool> RecipeValues::Boolean(const toml::node& node, const std::string& name) {
    if (const auto* value = node.as_boolean()) return value->get();
    WrongType(node, name, "a boolean", "true");
    return std::nullopt;
}

std::optional<ByteRange> RecipeValues::Range(const toml::node& node, const std::string& name) {
    return ParsedWord(node, name, kRangeExample, &ParseRangeWord);
}

std::vector<ByteRange> RecipeValues::Ranges(const toml::node& node, const std::string& name) {
    std::vector<ByteRange> ranges;
    const auto* array = node.as_array();
    if (array == nullptr) {
        WrongType(node, name, "an array of ranges", "[" + std::string(kRangeExample) + "]");
        return ranges;
    }
    for (const toml::node& each : *array) {
        if (!each.is_string()) {
            Fail(each, name + " holds " + std::string(TypeName(each)) +
                           "; each range must be a string: " + std::string(kRangeExample));
        } else if (const auto range = Range(each, name)) {
            ranges.push_back(*range);
        }
    }
    return ranges;
}

std::optional<std::string> RecipeValues::Path(const toml::node& node, const std::string& name,
                                              std::string_view example) {
    const std::string* text = String(node, name, example);
    if (text == nullptr) return std::nullopt;
    if (text->empty()) {
        Fail(node, name + " is empty; it must name a file: " + std::string(example));
        return std::nullopt;
    }
    // NUL would end the name early, opening another file than the one written; the others are
    // what a Windows path in a "..." string turns into: "C:\firmware" holds a form feed.
    if (std::any_of(text->begin(), text->end(), IsControl)) {
        Fail(node, name + " " + Quoted(*text) + " holds a control character; " +
                       std::string(kWindowsPathHint));
        return std::nullopt;
    }
    return JoinedPath(folder_, *text);
}

std::vector<const toml::table*> RecipeValues::Tables(const toml::node& node,
                                                     const RecipeSection& section) {
    std::vector<const toml::table*> tables;
    const std::string name(section.name);
    const auto* array = node.as_array();
    if (array == nullptr) {
        WrongType(node, name, "an array of tables", section.header);
        return tables;
    }
    for (const toml::node& each : *array) {
        if (const auto* table = each.as_table()) {
            tables.push_back(table);
        } else {
            Fail(each, name + " holds " + std::string(TypeName(each)) + "; each " + name +
                           " must be a table: " + std::string(section.header));
        }
    }
    return tables;
}

RecipeError RecipeValues::FirstFault() const {
    const auto rank = [](const RecipeError& fault) {
        return fault.line == 0 ? std::numeric_limits<std::uint64_t>::max() : fault.line;
    };
    return *std::min_element(
        faults_.begin(), faults_.end(),
        [&](const RecipeError& a, const RecipeError& b) { return rank(a) < rank(b); });
}

}  // namespace binquelm
