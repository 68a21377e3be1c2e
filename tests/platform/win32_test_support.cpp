// What the tests need of Windows: a private temporary folder. There is no user to drop to, so
// the permission cases that need one are skipped.

#include <windows.h>

#include <stdexcept>

#include "test_support.h"

namespace binquelm::testing {

TempDir::TempDir() {
    const auto base = std::filesystem::temp_directory_path();
    const DWORD process = ::GetCurrentProcessId();
    for (unsigned attempt = 0; attempt < 1000; ++attempt) {
        static unsigned counter = 0;
        const auto candidate =
            base / ("binquelm-test-" + std::to_string(process) + "-" + std::to_string(counter++));
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary folder");
}

std::optional<int> RunUnprivileged(const std::function<int()>&, std::string* why) {
    *why = "Windows has no unprivileged user to switch to within one process";
    return std::nullopt;
}

void GiveToUnprivilegedUser(const std::string&) {}

}  // namespace binquelm::testing
