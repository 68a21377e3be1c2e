#include "cli_runner.h"

#include <filesystem>

namespace binquelm::testing {

CliResult RunCli(const TempDir& dir, std::vector<std::string> args, const std::string& input_path) {
    args.insert(args.begin(), BINQUELM_CLI_PATH);
    const std::string out_path = dir / ".cli-stdout", err_path = dir / ".cli-stderr";
    const int exit_code = RunProgram(args, input_path, out_path, err_path);
    if (exit_code < 0) return {-1, "", "spawn failed"};
    CliResult result{exit_code, ReadText(out_path), ReadText(err_path)};
    std::filesystem::remove(out_path);
    std::filesystem::remove(err_path);
    return result;
}

}  // namespace binquelm::testing
