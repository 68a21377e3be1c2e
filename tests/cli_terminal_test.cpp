// binquelm-cli's progress on a terminal: the line's text as a pure function, and runs through a
// pseudo-terminal: a failure's message stands on a line of its own, and a binary read from a pipe
// shows its bytes as they arrive.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "terminal_progress.h"
#include "test_support.h"

#if !defined(_WIN32)
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#endif

namespace binquelm {
namespace {

using cli::ProgressLineText;
using cli::ProgressSnapshot;

Progress Bytes(std::uint64_t done, std::uint64_t total, std::uint64_t read) {
    return {.done = done, .total = total, .bytes_read = read};
}

Progress Lines(std::uint64_t lines) {
    return {.unit = ProgressUnit::kLines, .done = lines};
}

Progress Stage(ProgressStage stage, std::optional<std::uint64_t> total) {
    return {.stage = stage, .total = total};
}

TEST(ProgressLine, ShowsABarPerCentBytesAndSpeedOrLinesAndRate) {
    constexpr auto kNoStream = std::nullopt;
    const struct {
        ProgressSnapshot snapshot;
        std::string line;
    } cases[] = {
        {{Bytes(0, 1 << 20, 0), 0.0, kNoStream},
         "[........................]   0 %  0 B of 1.0 MiB"},
        {{Bytes(32 << 20, 64 << 20, 32 << 20), 0.5, kNoStream},
         "[############............]  50 %  32.0 MiB of 64.0 MiB  64.0 MiB/s"},
        {{Bytes(1000, 1000, 1000), 2.0, kNoStream},
         "[########################] 100 %  1000 B of 1000 B  500 B/s"},
        // The Quelm hex writer counts a block without its trailing 0xFF bytes: 16 bytes and
        // 20 x 0xFF are 44 % of the per cent, all 36 bytes of those read.
        {{Bytes(16, 36, 36), 2.0, kNoStream},
         "[##########..............]  44 %  36 B of 36 B  18 B/s"},
        {{Lines(1), 0.01, kNoStream}, "1 line read"},
        {{Lines(250000), 0.5, kNoStream}, "250000 lines read  500.0 k lines/s"},
        {{Lines(3000000), 1.0, kNoStream}, "3000000 lines read  3.0 M lines/s"},
        {{Stage(ProgressStage::kWaiting, std::nullopt), 0.0, kNoStream}, "Подождите..."},
        {{Stage(ProgressStage::kWaiting, 5), 0.0, 0}, "Подождите..."},
        {{Stage(ProgressStage::kReady, 5), 1.0, kNoStream}, "Готово!"},
        {{Stage(ProgressStage::kReady, 5), 1.0, 0}, "Готово!"},
        // A binary stream: no per cent, whatever the last value, but the bytes read so far.
        {{std::nullopt, 0.01, 0}, "0 B read"},
        {{Stage(ProgressStage::kWaiting, std::nullopt), 2.0, 3 << 20}, "3.0 MiB read  1.5 MiB/s"},
        {{Stage(ProgressStage::kWaiting, std::nullopt), 0.25, 100000},
         "97.7 KiB read  390.6 KiB/s"},
        {{Stage(ProgressStage::kReady, std::nullopt), 1.0, 100}, "100 B read  100 B/s"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgressLineText(c.snapshot), c.line) << c.line;
}

TEST(ProgressLine, DrawingReplacesTheLine) {
    EXPECT_EQ(cli::DrawLine("abc"), "\rabc\x1b[K");
}

#if !defined(_WIN32)
// What a terminal shows, line by line, for the bytes written to it: CR returns to the start of
// the line, ESC [ K erases from the cursor to the end of the line, LF ends the line.
std::vector<std::string> TerminalLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t column = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r') {
            column = 0;
        } else if (c == '\n') {
            lines.push_back(line);
            line.clear();
            column = 0;
        } else if (bytes.compare(i, 3, "\x1b[K") == 0) {
            line.resize(column);
            i += 2;
        } else {
            if (column < line.size()) {
                line[column] = c;
            } else {
                line += c;
            }
            ++column;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

struct TerminalRun {
    pid_t child = -1;
    int master = -1;
};

// Starts binquelm-cli with standard error on a pseudo-terminal in raw mode, standard output on
// /dev/null and standard input from input (/dev/null when -1).
TerminalRun StartOnTerminal(const std::vector<std::string>& args, int input = -1) {
    TerminalRun run;
    int slave = -1;
    if (::openpty(&run.master, &slave, nullptr, nullptr, nullptr) != 0) return {};
    termios raw{};
    ::tcgetattr(slave, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(slave, TCSANOW, &raw);
    run.child = ::fork();
    if (run.child == 0) {
        ::setsid();
        ::dup2(slave, STDERR_FILENO);
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(input >= 0 ? input : null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        ::close(run.master);
        std::vector<char*> argv;
        std::vector<std::string> copy = args;
        for (auto& arg : copy)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(slave);
    return run;
}

// Adds what the terminal receives to shown until it holds until (or, when until is empty, until
// the terminal closes); false when that takes more than ten seconds.
bool ReadTerminal(const TerminalRun& run, std::string& shown, std::string_view until = {}) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (until.empty() || shown.find(until) == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd ready{run.master, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0)
            return false;
        char buffer[4096];
        const ssize_t n = ::read(run.master, buffer, sizeof buffer);
        if (n <= 0) return until.empty();  // EIO once the child's side is closed
        shown.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

// Waits for the child and returns its exit status (-1 when it did not exit).
int Finish(const TerminalRun& run, bool kill) {
    if (kill) ::kill(run.child, SIGKILL);
    int status = 0;
    ::waitpid(run.child, &status, 0);
    ::close(run.master);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs binquelm-cli with standard error on a pseudo-terminal and returns all it wrote there.
std::string RunOnTerminal(const std::vector<std::string>& args, bool* timed_out) {
    const TerminalRun run = StartOnTerminal(args);
    std::string shown;
    *timed_out = !ReadTerminal(run, shown);
    Finish(run, *timed_out);
    return shown;
}
#endif

TEST(ProgressLine, AFailureIsPrintedOnACleanLineAfterTheProgress) {
    SKIP_UNLESS_POSIX("pseudo-terminals and /dev/full");
#if !defined(_WIN32)
    testing::TempDir dir;
    // Erased blocks write nothing and each shows its per cent; the records of the last block
    // reach the full disk only when the output is closed.
    testing::Bytes input(3 * 65536, 0xFF);
    const auto data = testing::Counting(4096);
    input.insert(input.end(), data.begin(), data.end());
    testing::WriteFile(dir / "in.bin", input);
    bool timed_out = false;
    const std::string shown =
        RunOnTerminal({BINQUELM_CLI_PATH, "bin-to-quelm", dir / "in.bin", "/dev/full"}, &timed_out);
    ASSERT_FALSE(timed_out) << shown;
    EXPECT_NE(shown.find(" %"), std::string::npos) << "no progress was shown: " << shown;
    // The input's size as the conversion reports it.
    EXPECT_NE(shown.find(" of 196.0 KiB"), std::string::npos) << shown;
    const auto lines = TerminalLines(shown);
    ASSERT_FALSE(lines.empty()) << shown;
    EXPECT_EQ(lines.back(),
              "binquelm-cli: cannot write /dev/full: I/O error 112. (the disk is full)");
    EXPECT_EQ(lines.size(), 1u) << shown;
#endif
}

// A binary read from a pipe has no size and its converter shows no per cent: the line shows the
// bytes read while the pipe is still open, then is emptied.
TEST(ProgressLine, ABinaryFromAPipeShowsTheBytesReadWhileItIsRead) {
    SKIP_UNLESS_POSIX("pseudo-terminals and pipes");
#if !defined(_WIN32)
    for (const char* direction : {"bin-to-quelm", "bin-to-dump"}) {
        // Close-on-exec, so that closing the writing end here ends the child's input.
        int pipe_ends[2];
        ASSERT_EQ(::pipe2(pipe_ends, O_CLOEXEC), 0);
        const TerminalRun run =
            StartOnTerminal({BINQUELM_CLI_PATH, direction, "-", "-"}, pipe_ends[0]);
        ::close(pipe_ends[0]);
        // The child reads as the pipe fills, so the write returns once all of it is in.
        const testing::Bytes data = testing::Counting(100000);
        ASSERT_EQ(::write(pipe_ends[1], data.data(), data.size()),
                  static_cast<ssize_t>(data.size()));
        std::string shown;
        const bool seen = ReadTerminal(run, shown, "97.7 KiB read");
        ::close(pipe_ends[1]);
        EXPECT_TRUE(seen) << direction << ": " << shown;
        const bool ended = ReadTerminal(run, shown);
        EXPECT_EQ(Finish(run, !ended), 0) << direction << ": " << shown;
        EXPECT_TRUE(TerminalLines(shown).empty()) << direction << ": " << shown;
    }
#endif
}

}  // namespace
}  // namespace binquelm
