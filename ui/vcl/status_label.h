#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "controls.h"

namespace vcl {

// How soon a new caption must reach the screen: when the event loop runs again, at once on the
// label, or at once with the whole window.
enum class TRepaint { kNone, kLabel, kWindow };

// A label of fixed size for a status that changes while a long task holds the only thread: a
// caption asked to be repainted is painted at once, since the window reacts to nothing else until
// the task is over. To keep the task as fast as without a window (bench/window-vs-cli), a caption
// that is already on screen is not painted again, and immediate repaints are spaced to the
// screen's refresh: a caption replaced sooner could not be read anyway. Every caption reaches the screen at the latest when the event loop
// runs again, so the last one always shows.
class TStatusLabel : public TControl {
  public:
    TStatusLabel(TWinControl& parent, const TBounds& bounds);

    const std::string& Caption() const { return text_; }

    // Cheap for a caption that stands already: it may come once per line of a task.
    void SetCaption(std::string_view text, TRepaint repaint = TRepaint::kNone);

    // Called by the platform each time it has painted the caption.
    void Painted();

  private:
    using Clock = std::chrono::steady_clock;

    // The platform's side.
    void PostPaint();  // paint when the event loop runs again
    void PaintNow(TRepaint which);
    Clock::duration FrameInterval() const;

    void RepaintNow(Clock::time_point now);

    std::string text_;
    bool on_screen_ = true;
    bool paint_posted_ = false;
    TRepaint owed_ = TRepaint::kNone;
    Clock::time_point last_repaint_{};
    Clock::duration frame_interval_{};
};

}  // namespace vcl
