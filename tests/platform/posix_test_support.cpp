// What the tests need of a POSIX system: a private temporary folder, and a user without
// privileges for the permission cases.

#include <fcntl.h>
#include <grp.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "test_support.h"

extern char** environ;

namespace binquelm::testing {

namespace {

constexpr uid_t kNobodyUser = 65534;
constexpr gid_t kNobodyGroup = 65534;
constexpr int kCouldNotDropPrivileges = 125;
constexpr int kCannotReach = 126;

// In the child, as the unprivileged user: the first of paths it cannot reach (a program it cannot
// run, a folder it cannot search) goes to report, and the child exits with kCannotReach.
void ExitUnlessEachCanBeReached(const std::vector<std::string>& paths, int report) {
    for (const auto& path : paths) {
        if (::access(path.c_str(), X_OK) == 0) continue;
        const std::string text = path + " (" + std::strerror(errno) + ")";
        [[maybe_unused]] const auto written = ::write(report, text.data(), text.size());
        ::_exit(kCannotReach);
    }
}

}  // namespace

TempDir::TempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "binquelm-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    ::chmod(path_.c_str(), 0777);
}

std::optional<int> RunUnprivileged(const std::function<int()>& body,
                                   const std::vector<std::string>& must_reach, std::string* why) {
    if (::geteuid() != 0) return body();
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        *why = std::string("pipe failed: ") + std::strerror(errno);
        return std::nullopt;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        *why = std::string("fork failed: ") + std::strerror(errno);
        ::close(report[0]);
        ::close(report[1]);
        return std::nullopt;
    }
    if (child == 0) {
        ::close(report[0]);
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobodyGroup) != 0 ||
            ::setuid(kNobodyUser) != 0 || ::geteuid() == 0) {
            ::_exit(kCouldNotDropPrivileges);
        }
        ExitUnlessEachCanBeReached(must_reach, report[1]);
        ::close(report[1]);
        ::_exit(body() & 0x7F);
    }
    ::close(report[1]);
    std::string unreachable;
    char buffer[512];
    for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;)
        unreachable.append(buffer, static_cast<std::size_t>(n));
    ::close(report[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        *why = "the unprivileged child did not exit normally";
        return std::nullopt;
    }
    if (WEXITSTATUS(status) == kCouldNotDropPrivileges) {
        *why = "running as root, and the child could not drop to user nobody (setuid refused)";
        return std::nullopt;
    }
    if (WEXITSTATUS(status) == kCannotReach && !unreachable.empty()) {
        *why =
            "running as root, and user nobody, whom the case runs as, cannot reach " + unreachable;
        return std::nullopt;
    }
    return WEXITSTATUS(status);
}

const char* const kNullDevice = "/dev/null";

int RunProgram(const std::vector<std::string>& args, const std::string& input_path,
               const std::string& output_path, const std::string& error_path) {
    std::vector<std::string> arguments = args;
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input_path.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, error_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// RunUnprivileged drops to a user to whom file modes apply.
bool ReadOnlyIsEnforced(std::string*) {
    return true;
}

void GiveToUnprivilegedUser(const std::string& path) {
    if (::geteuid() == 0 && ::chown(path.c_str(), kNobodyUser, kNobodyGroup) != 0) {
        throw std::runtime_error("cannot hand " + path + " to nobody");
    }
}

}  // namespace binquelm::testing
