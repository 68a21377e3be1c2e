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
    // A binary stream shows no per cent: its bytes tell how far it is.
    if (snapshot.stream_bytes) {
        const auto bytes = static_cast<double>(*snapshot.stream_bytes);
        std::string line = Bytes(bytes) + " read";
        if (timed) line += "  " + Bytes(bytes / snapshot.seconds) + "/s";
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

TerminalStatusLine::TerminalStatusLine(std::optional<std::uint64_t> input_size,
                                       const std::atomic<std::uint64_t>* stream_bytes)
    : input_size_(input_size),
      stream_bytes_(stream_bytes),
      start_(std::chrono::steady_clock::now()),
      clock_([this](std::stop_token stop) { Tick(stop); }) {}

void TerminalStatusLine::Display(std::string_view text, Repaint repaint) {
    // Most texts come between two redraws and are passed over; those the window repaints at
    // once are rare and kept, for the clock to show when no other text comes.
    if (!due_.load(std::memory_order_relaxed) && repaint != Repaint::kWindow) return;
    std::lock_guard lock(mutex_);
    text_.assign(text);
    if (due_.load(std::memory_order_relaxed)) {
        DrawLocked();
        due_.store(false, std::memory_order_relaxed);
    }
}

void TerminalStatusLine::Tick(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait_for(lock, stop, kInterval, [] { return false; });
        if (stop.stop_requested()) return;
        // No status text took the redraw that fell due: the conversion is reading or waiting.
        // The line shows the time passing, and the bytes read of a stream.
        const bool started =
            !text_.empty() || (stream_bytes_ && stream_bytes_->load(std::memory_order_relaxed));
        if (due_.load(std::memory_order_relaxed) && started) DrawLocked();
        due_.store(true, std::memory_order_relaxed);
    }
}

void TerminalStatusLine::DrawLocked() {
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start_;
    std::optional<std::uint64_t> stream_bytes;
    if (stream_bytes_) stream_bytes = stream_bytes_->load(std::memory_order_relaxed);
    console::WriteError(
        DrawLine(ProgressLineText({text_, input_size_, elapsed.count(), stream_bytes})));
    console::FlushError();
    shown_ = true;
}

void TerminalStatusLine::Clear() {
    clock_.request_stop();
    if (clock_.joinable()) clock_.join();
    std::lock_guard lock(mutex_);
    if (!shown_) return;
    console::WriteError(kClearLine);
    console::FlushError();
    shown_ = false;
}

}  // namespace binquelm::cli
