#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "job/status_line.h"

// Progress on a terminal: one line of standard error rewritten in place, as a bar with the per
// cent, the bytes done and the speed (binary inputs), or the lines read and their rate (text
// inputs). --verbose prints the exact status texts instead.
namespace binquelm::cli {

struct ProgressSnapshot {
    std::string_view status;                  // the last status text shown
    std::optional<std::uint64_t> input_size;  // bytes, when known
    double seconds = 0;                       // since the conversion started
};

// The line to show for a snapshot, without any terminal control.
std::string ProgressLineText(const ProgressSnapshot& snapshot);

// The bytes that put text on the terminal's current line, replacing what it held, and that
// empty the line again.
std::string DrawLine(std::string_view text);
inline constexpr std::string_view kClearLine = "\r\x1b[K";

class TerminalStatusLine final : public StatusLine {
  public:
    explicit TerminalStatusLine(std::optional<std::uint64_t> input_size);
    ~TerminalStatusLine() override { Clear(); }

    void Display(std::string_view text, Repaint repaint) override;

    // Empties the line, so that what is printed next starts on a clean line.
    void Clear();

  private:
    static constexpr unsigned kCallsPerClockLook = 1024;
    static constexpr auto kInterval = std::chrono::milliseconds(200);

    std::optional<std::uint64_t> input_size_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point last_draw_{};
    unsigned calls_ = 0;
    bool shown_ = false;
};

}  // namespace binquelm::cli
