#include "commands.h"

#include <algorithm>

#include "command_support.h"
#include "job/conversions.h"
#include "job/converters.h"
#include "nearest_word.h"

namespace binquelm::cli {

namespace {

// The commands that describe files; each takes its word first, before its options.
struct Command {
    std::string_view name;
    int (*run)(std::vector<std::string>& arguments);
};

constexpr Command kCommands[] = {
    {"check", RunCheck},
    {"info", RunInfo},
    {"compare", RunCompare},
    {"merge", RunMerge},
};

// The first argument that is neither an option nor the value of one of the to-* directions'.
const std::string* FirstWord(const std::vector<std::string>& arguments) {
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--from" || argument == "--base") {
            ++i;
            continue;
        }
        if (argument.size() > 1 && argument[0] == '-' && argument != "--") continue;
        return argument == "--" && i + 1 < arguments.size() ? &arguments[i + 1] : &argument;
    }
    return nullptr;
}

}  // namespace

std::vector<std::string_view> CommandWords() {
    std::vector<std::string_view> words;
    for (const ConversionRow& row : kConversions) {
        if (row.window_direction == direction::kNone ||
            ConverterFor(row.window_direction) != nullptr)
            words.push_back(row.word);
    }
    for (const auto& command : kCommands)
        words.push_back(command.name);
    return words;
}

std::string UnknownCommandMessage(const std::string& word) {
    // "binquelm-cli --verbose check FILE" reaches the conversions, which take options first.
    const auto describing =
        std::find_if(std::begin(kCommands), std::end(kCommands),
                     [&](const Command& command) { return command.name == word; });
    if (describing != std::end(kCommands)) {
        return "binquelm-cli: " + word + " comes first, before any option (see binquelm-cli " +
               word + " --help)";
    }
    const std::vector<std::string_view> words = CommandWords();
    std::string text = "binquelm-cli: unknown command '" + word + "'";
    if (const auto nearest = NearestWord(word, words))
        text += " (did you mean " + std::string(words[*nearest]) + "?)";
    text += "; the commands:";
    for (std::size_t i = 0; i < words.size(); ++i)
        text += (i == 0 ? " " : ", ") + std::string(words[i]);
    return text + " (see binquelm-cli --help)";
}

int RunCommand(std::vector<std::string> arguments) {
    if (arguments.size() > 1) {
        for (const auto& command : kCommands) {
            if (arguments[1] == command.name) {
                std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
                return command.run(rest);
            }
        }
    }
    if (const std::string* word = FirstWord(arguments); word && NamesAnyInputDirection(*word))
        return RunTo(arguments, *word);
    return RunConvert(arguments);
}

}  // namespace binquelm::cli
