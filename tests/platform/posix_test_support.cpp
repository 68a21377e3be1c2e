// What the tests need of a POSIX system: a private temporary folder, and a user without
// privileges for the permission cases.

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "test_support.h"

namespace binquelm::testing {

namespace {

constexpr uid_t kNobodyUser = 65534;
constexpr gid_t kNobodyGroup = 65534;
constexpr int kCouldNotDropPrivileges = 125;

}  // namespace

TempDir::TempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "binquelm-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    ::chmod(path_.c_str(), 0777);
}

std::optional<int> RunUnprivileged(const std::function<int()>& body, std::string* why) {
    if (::geteuid() != 0) return body();
    const pid_t child = ::fork();
    if (child < 0) {
        *why = std::string("fork failed: ") + std::strerror(errno);
        return std::nullopt;
    }
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobodyGroup) != 0 ||
            ::setuid(kNobodyUser) != 0 || ::geteuid() == 0) {
            ::_exit(kCouldNotDropPrivileges);
        }
        ::_exit(body() & 0x7F);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        *why = "the unprivileged child did not exit normally";
        return std::nullopt;
    }
    if (WEXITSTATUS(status) == kCouldNotDropPrivileges) {
        *why = "running as root, and the child could not drop to user nobody (setuid refused)";
        return std::nullopt;
    }
    return WEXITSTATUS(status);
}

void GiveToUnprivilegedUser(const std::string& path) {
    if (::geteuid() == 0 && ::chown(path.c_str(), kNobodyUser, kNobodyGroup) != 0) {
        throw std::runtime_error("cannot hand " + path + " to nobody");
    }
}

}  // namespace binquelm::testing
