#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>

#include "job/status_line.h"

// Progress on a terminal: one line of standard error rewritten in place from the numbers the
// conversion reports, as a bar with the per cent, the bytes read and the speed (binary inputs),
// the bytes read and their rate (binary streams, whose size is unknown), or the lines read and
// their rate (text inputs). --verbose prints the exact status texts instead.
namespace binquelm::cli {

struct ProgressSnapshot {
    std::optional<Progress> progress;  // the last one reported, if any
    double seconds = 0;                // since the conversion started
    // Read so far of a binary input of unknown size; a binary file leaves it at 0.
    std::optional<std::uint64_t> stream_bytes;
};

// The line to show for a snapshot, without any terminal control.
std::string ProgressLineText(const ProgressSnapshot& snapshot);

// The bytes that put text on the terminal's current line, replacing what it held, and that
// empty the line again.
std::string DrawLine(std::string_view text);
inline constexpr std::string_view kClearLine = "\r\x1b[K";

// Redraws the line every kInterval. While progress keeps coming, the conversion's thread draws
// with the newest value as soon as a redraw is due; when none comes (a stream being read, a slow
// pipe), a clock thread of its own redraws with the last one and the bytes read meanwhile.
class TerminalStatusLine final : public StatusLine {
  public:
    static constexpr auto kInterval = std::chrono::milliseconds(200);

    // stream_bytes: the counter of a binary input of unknown size
    // (ConversionJob::input_bytes_read), or null.
    explicit TerminalStatusLine(const std::atomic<std::uint64_t>* stream_bytes);
    ~TerminalStatusLine() override { Clear(); }

    void Report(const Progress& progress) override;

    // Stops the redrawing and empties the line, so that what is printed next starts on a clean
    // line.
    void Clear();

  private:
    void Tick(std::stop_token stop);
    void DrawLocked();

    const std::atomic<std::uint64_t>* const stream_bytes_;
    const std::chrono::steady_clock::time_point start_;

    // Read on every value, which may come once a dump line: an atomic load, no lock.
    std::atomic<bool> due_{true};

    std::mutex mutex_;  // guards what follows and the writing of the line
    std::condition_variable_any wake_;
    std::optional<Progress> progress_;  // the last value recorded
    bool shown_ = false;                // the line holds something to clear
    std::jthread clock_;                // last: started once the rest is set up
};

}  // namespace binquelm::cli
