// binquelm-cli's entry: the arguments in UTF-8, then the command they name.

#include <exception>
#include <string>

#include "command_support.h"
#include "commands.h"
#include "console.h"
#include "io/io_error.h"

int main(int argc, char** argv) {
    try {
        return binquelm::cli::RunCommand(binquelm::console::Start(argc, argv));
    } catch (const std::exception& failure) {
        binquelm::cli::PrintError("binquelm-cli: " + binquelm::ErrorBoxText(failure.what()));
        return binquelm::cli::kExitFailure;
    }
}
