#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace binquelm::cli {

inline constexpr int kExitFound = 1;  // something listed, or the files differ
inline constexpr int kExitUsage = 2;  // a usage error, or a file that cannot be read

// Whether the first argument names one of the commands that describe files rather than convert.
bool IsCommand(std::string_view word);

// Runs the command arguments[0] (check, info or compare) with the arguments after it, all in
// UTF-8; returns the exit status.
int RunCommand(std::vector<std::string> arguments);

int RunCheck(std::vector<std::string>& arguments);
int RunInfo(std::vector<std::string>& arguments);
int RunCompare(std::vector<std::string>& arguments);

}  // namespace binquelm::cli
