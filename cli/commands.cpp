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

}  // namespace

bool IsCommand(std::string_view word) {
    for (const auto& command : kCommands) {
        if (word == command.name) return true;
    }
    return false;
}

int RunCommand(std::vector<std::string> arguments) {
    for (const auto& command : kCommands) {
        if (arguments[0] == command.name) return command.run(arguments);
    }
    return kExitUsage;
}

}  // namespace binquelm::cli
