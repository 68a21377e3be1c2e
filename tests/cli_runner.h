#pragma once

#include <string>
#include <vector>

#include "test_support.h"

namespace binquelm::testing {

struct CliResult {
    int exit_code;
    std::string out;
    std::string err;
};

// Runs the built binquelm-cli with args as a script would, standard input empty or read from
// input_path, its standard output and error caught in files of dir.
CliResult RunCli(const TempDir& dir, std::vector<std::string> args,
                 const std::string& input_path = kNullDevice);

}  // namespace binquelm::testing
