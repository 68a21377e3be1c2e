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

int RunCommand(std::vector<std::string> arguments) {
    if (arguments.size() > 1) {
        for (const auto& command : kCommands) {
            if (arguments[1] == command.name) {
                std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
                return command.run(rest);
            }
        }
    }
    return RunConvert(arguments);
}

}  // namespace binquelm::cli
