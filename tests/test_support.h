#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "job/conversion_job.h"
#include "job/status_line.h"
#include "job/status_texts.h"

// Marks a case that only means something on POSIX systems; elsewhere it is skipped, saying why.
#if defined(_WIN32)
#define SKIP_UNLESS_POSIX(why) GTEST_SKIP() << "POSIX only: " << why
#else
#define SKIP_UNLESS_POSIX(why) static_cast<void>(0)
#endif

namespace binquelm::testing {

using Bytes = std::vector<std::uint8_t>;

// Paths in the tests are UTF-8 text, as the engine takes them; these convert to and from the
// standard library's paths (whose narrow form on Windows is the ANSI code page, not UTF-8).
std::filesystem::path FilePath(const std::string& path);
std::string PathText(const std::filesystem::path& path);

// A folder of its own for each test, removed afterwards. Open to every user, so that a child that
// dropped its privileges can work in it.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string operator/(std::string_view name) const;

  private:
    std::filesystem::path path_;
};

void WriteFile(const std::string& path, std::string_view content);
void WriteFile(const std::string& path, const Bytes& content);
std::string ReadText(const std::string& path);
Bytes ReadBytes(const std::string& path);
Bytes BytesOf(std::initializer_list<int> values);
// count bytes counting up from first: first, first + 1, ... (modulo 256).
Bytes Counting(std::size_t count, int first = 0);

// Joins lines, each ended by CR LF, as the text writers end them.
std::string CrLfLines(const std::vector<std::string>& lines);

struct StatusEvent {
    std::string text;
    Repaint repaint;
    bool operator==(const StatusEvent&) const = default;
};

// Remembers every progress value reported, in order, and the text the window shows for each with
// how it asked to be repainted.
class RecordingStatusLine : public StatusLine {
  public:
    void Report(const Progress& progress) override {
        values.push_back(progress);
        Display(texts_.For(progress), progress.repaint);
    }
    std::string last() const { return events.empty() ? std::string() : events.back().text; }
    std::vector<std::string> texts() const;

    std::vector<Progress> values;
    std::vector<StatusEvent> events;

  protected:
    virtual void Display(std::string_view text, Repaint repaint) {
        events.push_back({std::string(text), repaint});
    }

  private:
    StatusTexts texts_;
};

// A job for a direction between two files, reporting to status.
ConversionJob MakeJob(ConversionDirection direction, const std::string& input,
                      const std::string& output, StatusLine& status,
                      CompressionOptions options = {});

// What one conversion of a file holding `input` gave, run in a folder of its own.
struct ConversionOutcome {
    std::optional<Bytes> output;      // nullopt when no output file was created
    std::vector<StatusEvent> status;  // every text shown, in order
    std::string failure;              // the ConversionError's text; empty on success
    int failure_code = 0;             // the IoError's code; 0 for success or another failure

    std::string text() const { return output ? std::string(output->begin(), output->end()) : ""; }
};

ConversionOutcome Convert(ConversionDirection direction, std::string_view input,
                          CompressionOptions options = {});
ConversionOutcome Convert(ConversionDirection direction, const Bytes& input,
                          CompressionOptions options = {});

// The IoError code a conversion fails with, 0 when it succeeds, -1 for another failure.
int ConversionFailureCode(const ConversionJob& job);

// Runs body as an unprivileged user (as root: in a child that drops to "nobody"), so that file
// permissions apply even when the tests run as root. must_reach names what body needs: the
// programs it runs and the folders it works in, which a project cloned into a private folder
// keeps from that user. Returns body's result, or nullopt with a reason in *why when privileges
// could not be dropped or the user cannot run or search one of must_reach.
std::optional<int> RunUnprivileged(const std::function<int()>& body,
                                   const std::vector<std::string>& must_reach, std::string* why);

// Runs a program (args[0], a path) with standard input, output and error connected to the named
// files (standard output and error created or replaced) and waits for it. Returns its exit
// code, or -1 when it could not be started or did not exit normally.
int RunProgram(const std::vector<std::string>& args, const std::string& input_path,
               const std::string& output_path, const std::string& error_path);

// The null device's name on this platform.
extern const char* const kNullDevice;

// Takes away the right to write path (on Windows: the read-only attribute).
void MakeReadOnly(const std::string& path);

// Whether a file made read-only refuses writing to the user RunUnprivileged runs as; when not,
// *why says so.
bool ReadOnlyIsEnforced(std::string* why);

// Hands path to the user RunUnprivileged runs as (a no-op when not root).
void GiveToUnprivilegedUser(const std::string& path);

}  // namespace binquelm::testing
