#include "commands.h"

namespace binquelm::cli {

namespace {

struct Command {
    std::string_view name;
    int (*run)(std::vector<std::string>& arguments);
};

constexpr Command kCommands[] = {
    {"check", RunCheck},
    {"info", RunInfo},
    {"compare", RunCompare},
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
        return RunTo(arguments);
    return RunConvert(arguments);
}

}  // namespace binquelm::cli
