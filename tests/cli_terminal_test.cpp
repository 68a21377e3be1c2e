// binquelm-cli's progress on a terminal: the line's text as a pure function, and one run through
// a pseudo-terminal to see that a failure's message stands on a line of its own.

#include <gtest/gtest.h>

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

TEST(ProgressLine, ShowsABarPerCentBytesAndSpeedOrLinesAndRate) {
    const struct {
        ProgressSnapshot snapshot;
        std::string line;
    } cases[] = {
        {{"Выполнено 0 %", 1 << 20, 0.0}, "[........................]   0 %  0 B of 1.0 MiB"},
        {{"Выполнено 50 %", 64 << 20, 0.5},
         "[############............]  50 %  32.0 MiB of 64.0 MiB  64.0 MiB/s"},
        {{"Выполнено 100 %", 1000, 2.0},
         "[########################] 100 %  1000 B of 1000 B  500 B/s"},
        {{"Выполнено 33 %", std::nullopt, 1.0}, "[#######.................]  33 %"},
        {{"Обработано 1 строк", std::nullopt, 0.01}, "1 line read"},
        {{"Обработано 250000 строк", std::nullopt, 0.5}, "250000 lines read  500.0 k lines/s"},
        {{"Обработано 3000000 строк", std::nullopt, 1.0}, "3000000 lines read  3.0 M lines/s"},
        {{"Подождите...", std::nullopt, 0.0}, "Подождите..."},
        {{"Готово!", 5, 1.0}, "Готово!"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgressLineText(c.snapshot), c.line) << c.snapshot.status;
}

TEST(ProgressLine, DrawingReplacesTheLineAndClearingEmptiesIt) {
    EXPECT_EQ(cli::DrawLine("abc"), "\rabc\x1b[K");
    EXPECT_EQ(cli::kClearLine, "\r\x1b[K");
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

// Runs binquelm-cli with standard error on a pseudo-terminal in raw mode and returns all it
// wrote there, reading until the terminal closes or ten seconds pass.
std::string RunOnTerminal(const std::vector<std::string>& args, bool* timed_out) {
    int master = -1, slave = -1;
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return {};
    termios raw{};
    ::tcgetattr(slave, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(slave, TCSANOW, &raw);
    const pid_t child = ::fork();
    if (child == 0) {
        ::setsid();
        ::dup2(slave, STDERR_FILENO);
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        ::close(master);
        std::vector<char*> argv;
        std::vector<std::string> copy = args;
        for (auto& arg : copy)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(slave);
    std::string output;
    *timed_out = false;
    for (;;) {
        pollfd ready{master, POLLIN, 0};
        if (::poll(&ready, 1, 10000) <= 0) {
            *timed_out = true;
            ::kill(child, SIGKILL);
            break;
        }
        char buffer[4096];
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0) break;  // EIO once the child's side is closed
        output.append(buffer, static_cast<std::size_t>(n));
    }
    ::waitpid(child, nullptr, 0);
    ::close(master);
    return output;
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
    const auto lines = TerminalLines(shown);
    ASSERT_FALSE(lines.empty()) << shown;
    EXPECT_EQ(lines.back(),
              "binquelm-cli: cannot write /dev/full: I/O error 112. (the disk is full)");
    EXPECT_EQ(lines.size(), 1u) << shown;
#endif
}

}  // namespace
}  // namespace binquelm
