#pragma once

#include <cstdint>
#include <optional>

namespace binquelm {

// How soon a status text must reach the screen. A conversion holds the only thread, so a text
// shown without a repaint becomes visible only once the conversion is over.
enum class Repaint { kNone, kStatusLine, kWindow };

// Where a conversion is: waiting before its first count ("Подождите..."), counting, or ready
// ("Готово!").
enum class ProgressStage { kWaiting, kCounting, kReady };

// What a conversion counts: the bytes of a binary input, or the lines of a text.
enum class ProgressUnit { kBytes, kLines };

// How far a conversion is, as numbers; the texts shown for it are made by StatusTexts.
struct Progress {
    ProgressStage stage = ProgressStage::kCounting;
    ProgressUnit unit = ProgressUnit::kBytes;
    // What the converter counts for its per cent or its line count: the bytes converted (the
    // Quelm hex writer leaves a block's trailing 0xFF bytes out of it), or the lines read.
    std::uint64_t done = 0;
    std::optional<std::uint64_t> total = std::nullopt;  // the input's size in bytes, when known
    std::uint64_t bytes_read = 0;                       // of the input so far
    Repaint repaint = Repaint::kNone;
};

// The one line on which a running conversion reports. The engine reports through this and
// nothing else; it never prints.
class StatusLine {
  public:
    virtual ~StatusLine() = default;

    // Called for every value, repeats included, often once per line of a conversion: an
    // implementation must keep it cheap.
    virtual void Report(const Progress& progress) = 0;
};

// Shows nothing: for a job that reports nowhere, and for a read made only to check a text.
class SilentStatusLine final : public StatusLine {
  public:
    void Report(const Progress&) override {}
};

}  // namespace binquelm
