#include "terminal_progress.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "console.h"
#include "job/status_texts.h"

namespace binquelm::cli {

namespace {

constexpr std::string_view kPercentPrefix = "Выполнено ";
constexpr std::string_view kLinesPrefix = "Обработано ";
constexpr std::size_t kBarWidth = 24;
constexpr double kShortestTimeForASpeed = 0.05;  // seconds; less says nothing about speed

std::optional<std::uint64_t> NumberAfter(std::string_view text, std::string_view prefix) {
    if (!text.starts_with(prefix)) return std::nullopt;
    text.remove_prefix(prefix.size());
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data()) return std::nullopt;
    return value;
}

std::string Format(const char* format, double value, const char* unit) {
    char text[32];
    std::snprintf(text, sizeof text, format, value, unit);
    return text;
}

std::string Bytes(double bytes) {
    constexpr const char* kUnits[] = {"B", "KiB", "MiB", "GiB", "TiB"};
    std::size_t unit = 0;
    while (bytes >= 1024 && unit + 1 < std::size(kUnits)) {
        bytes /= 1024;
        ++unit;
    }
    return unit == 0 ? Format("%.0f %s", bytes, kUnits[0]) : Format("%.1f %s", bytes, kUnits[unit]);
}

std::string Count(double count) {
    if (count >= 1e6) return Format("%.1f %s", count / 1e6, "M");
    if (count >= 1e3) return Format("%.1f %s", count / 1e3, "k");
    return Format("%.0f%s", count, "");
}

std::string Bar(std::uint64_t percent) {
    const std::size_t filled = static_cast<std::size_t>(percent) * kBarWidth / 100;
    std::string bar(kBarWidth + 2, '.');
    bar.front() = '[';
    bar.back() = ']';
    std::fill_n(bar.begin() + 1, filled, '#');
    return bar;
}

}  // namespace

std::string ProgressLineText(const ProgressSnapshot& snapshot) {
    const bool timed = snapshot.seconds >= kShortestTimeForASpeed;
    if (const auto percent = NumberAfter(snapshot.status, kPercentPrefix);
        percent && *percent <= 100) {
        char number[8];
        std::snprintf(number, sizeof number, "%3u %%", static_cast<unsigned>(*percent));
        std::string line = Bar(*percent) + " " + number;
        if (snapshot.input_size) {
            const double done =
                static_cast<double>(*snapshot.input_size) * static_cast<double>(*percent) / 100;
            line += "  " + Bytes(done) + " of " + Bytes(static_cast<double>(*snapshot.input_size));
            if (timed) line += "  " + Bytes(done / snapshot.seconds) + "/s";
        }
        return line;
    }
    if (const auto lines = NumberAfter(snapshot.status, kLinesPrefix)) {
        std::string line = std::to_string(*lines) + (*lines == 1 ? " line read" : " lines read");
        if (timed) {
            line += "  " + Count(static_cast<double>(*lines) / snapshot.seconds) + " lines/s";
        }
        return line;
    }
    return std::string(snapshot.status);
}

std::string DrawLine(std::string_view text) {
    std::string bytes = "\r";
    bytes += text;
    bytes += "\x1b[K";
    return bytes;
}

TerminalStatusLine::TerminalStatusLine(std::optional<std::uint64_t> input_size)
    : input_size_(input_size), start_(std::chrono::steady_clock::now()) {}

void TerminalStatusLine::Display(std::string_view text, Repaint repaint) {
    // Reading the clock costs more than a dump line; look at it only now and then.
    if (repaint != Repaint::kWindow && (++calls_ % kCallsPerClockLook) != 0) return;
    const auto now = std::chrono::steady_clock::now();
    if (shown_ && now - last_draw_ < kInterval) return;
    last_draw_ = now;
    shown_ = true;
    const std::chrono::duration<double> elapsed = now - start_;
    console::WriteError(DrawLine(ProgressLineText({text, input_size_, elapsed.count()})));
    console::FlushError();
}

void TerminalStatusLine::Clear() {
    if (!shown_) return;
    console::WriteError(kClearLine);
    console::FlushError();
    shown_ = false;
}

}  // namespace binquelm::cli
