#include <unistd.h>

#include <cstdio>

#include "console.h"

namespace binquelm::console {

std::vector<std::string> Start(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

bool StandardErrorIsTerminal() {
    return ::isatty(STDERR_FILENO) != 0;
}

void WriteError(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
}

void FlushError() {
    std::fflush(stderr);
}

}  // namespace binquelm::console
