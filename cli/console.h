#pragma once

#include <string>
#include <string_view>
#include <vector>

// What binquelm-cli needs of the platform's console: its arguments as UTF-8, and standard output
// and error written so that a person reads them on a terminal and a script gets the same UTF-8
// bytes on every platform.
namespace binquelm::console {

// Sets up the standard streams (binary mode on Windows, so that nothing is translated; std::cout
// and std::cerr on a console written as WriteError writes) and returns the program's arguments as
// UTF-8, the program's name first.
std::vector<std::string> Start(int argc, char** argv);

bool StandardErrorIsTerminal();

// Writes UTF-8 text to standard error as it stands.
void WriteError(std::string_view text);

// Sends what was written so far on its way.
void FlushError();

}  // namespace binquelm::console
