#include "test_support.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "io_error.h"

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

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void WriteFile(const std::string& path, std::string_view content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

void WriteFile(const std::string& path, const Bytes& content) {
    WriteFile(path,
              std::string_view(reinterpret_cast<const char*>(content.data()), content.size()));
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Bytes ReadBytes(const std::string& path) {
    const std::string text = ReadText(path);
    return Bytes(text.begin(), text.end());
}

Bytes BytesOf(std::initializer_list<int> values) {
    Bytes bytes;
    for (int v : values)
        bytes.push_back(static_cast<std::uint8_t>(v));
    return bytes;
}

Bytes Counting(std::size_t count, int first) {
    Bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<std::uint8_t>(first + static_cast<int>(i));
    return bytes;
}

std::string CrLfLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines)
        text += line + "\r\n";
    return text;
}

std::vector<std::string> RecordingStatusLine::texts() const {
    std::vector<std::string> result;
    for (const auto& event : events)
        result.push_back(event.text);
    return result;
}

ConversionJob MakeJob(ConversionDirection direction, const std::string& input,
                      const std::string& output, StatusLine& status, CompressionOptions options) {
    ConversionJob job;
    job.direction = direction;
    job.inputPath = input;
    job.outputPath = output;
    job.options = options;
    job.status = &status;
    return job;
}

ConversionOutcome Convert(ConversionDirection direction, std::string_view input,
                          CompressionOptions options) {
    TempDir dir;
    WriteFile(dir / "in", input);
    RecordingStatusLine status;
    ConversionOutcome outcome;
    try {
        RunConversion(MakeJob(direction, dir / "in", dir / "out", status, options));
    } catch (const IoError& error) {
        outcome.failure = error.what();
        outcome.failure_code = error.code();
    } catch (const ConversionError& error) {
        outcome.failure = error.what();
    }
    if (std::filesystem::exists(dir / "out")) outcome.output = ReadBytes(dir / "out");
    outcome.status = std::move(status.events);
    return outcome;
}

ConversionOutcome Convert(ConversionDirection direction, const Bytes& input,
                          CompressionOptions options) {
    return Convert(direction,
                   std::string_view(reinterpret_cast<const char*>(input.data()), input.size()),
                   options);
}

int ConversionFailureCode(const ConversionJob& job) {
    try {
        RunConversion(job);
        return 0;
    } catch (const IoError& error) {
        return error.code();
    } catch (const std::exception&) {
        return -1;
    }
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
