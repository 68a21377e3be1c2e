#include "terminal_progress.h"

#include <algorithm>
#include <cstdio>

#include "console.h"
#include "job/status_texts.h"

namespace binquelm::cli {

namespace {

constexpr std::size_t kBarWidth = 24;
constexpr double kShortestTimeForASpeed = 0.05;  // seconds; less says nothing about speed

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

// Truncated, as the window's per cent is.
std::uint64_t PerCent(std::uint64_t done, std::uint64_t total) {
    if (total == 0) return 0;
    using Wide = unsigned __int128;
    return static_cast<std::uint64_t>(std::min<Wide>(Wide{done} * 100 / total, 100));
}

}  // namespace

std::string ProgressLineText(const ProgressSnapshot& snapshot) {
    const bool timed = snapshot.seconds >= kShortestTimeForASpeed;
    const std::optional<Progress>& progress = snapshot.progress;
    const bool counting = progress && progress->stage == ProgressStage::kCounting;
    // The bar follows the count the converter defines its per cent by; the bytes and the speed
    // are those read.
    if (counting && progress->unit == ProgressUnit::kBytes && progress->total) {
        const std::uint64_t percent = PerCent(progress->done, *progress->total);
        char number[8];
        std::snprintf(number, sizeof number, "%3u %%", static_cast<unsigned>(percent));
        const auto read = static_cast<double>(progress->bytes_read);
        std::string line = Bar(percent) + " " + number + "  " + Bytes(read) + " of " +
                           Bytes(static_cast<double>(*progress->total));
        if (timed) line += "  " + Bytes(read / snapshot.seconds) + "/s";
        return line;
    }
    if (counting && progress->unit == ProgressUnit::kLines) {
        const std::uint64_t lines = progress->done;
        std::string line = std::to_string(lines) + (lines == 1 ? " line read" : " lines read");
        if (timed) line += "  " + Count(static_cast<double>(lines) / snapshot.seconds) + " lines/s";
        return line;
    }
    // A binary stream shows no per cent: its bytes tell how far it is.
    if (snapshot.stream_bytes && !(progress && progress->total)) {
        const auto bytes = static_cast<double>(*snapshot.stream_bytes);
        std::string line = Bytes(bytes) + " read";
        if (timed) line += "  " + Bytes(bytes / snapshot.seconds) + "/s";
        return line;
    }
    return progress ? std::string(StatusTexts().For(*progress)) : std::string();
}

std::string DrawLine(std::string_view text) {
    std::string bytes = "\r";
    bytes += text;
    bytes += "\x1b[K";
    return bytes;
}

TerminalStatusLine::TerminalStatusLine(const std::atomic<std::uint64_t>* stream_bytes)
    : stream_bytes_(stream_bytes),
      start_(std::chrono::steady_clock::now()),
      clock_([this](std::stop_token stop) { Tick(stop); }) {}

void TerminalStatusLine::Report(const Progress& progress) {
    // Most values come between two redraws and are passed over; those the window repaints at
    // once are rare and kept, for the clock to show when no other value comes.
    if (!due_.load(std::memory_order_relaxed) && progress.repaint != Repaint::kWindow) return;
    std::lock_guard lock(mutex_);
    progress_ = progress;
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
        // No value took the redraw that fell due: the conversion is reading or waiting.
        // The line shows the time passing, and the bytes read of a stream.
        const bool started =
            progress_ || (stream_bytes_ && stream_bytes_->load(std::memory_order_relaxed));
        if (due_.load(std::memory_order_relaxed) && started) DrawLocked();
        due_.store(true, std::memory_order_relaxed);
    }
}

void TerminalStatusLine::DrawLocked() {
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start_;
    std::optional<std::uint64_t> stream_bytes;
    if (stream_bytes_) stream_bytes = stream_bytes_->load(std::memory_order_relaxed);
    console::WriteError(DrawLine(ProgressLineText({progress_, elapsed.count(), stream_bytes})));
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
