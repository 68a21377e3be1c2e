#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "controls.h"
#include "job/status_line.h"

namespace vcl {

// A label of fixed size on which a running conversion reports. The conversion holds the only
// thread, so a text asked to be repainted is painted at once; the window reacts to nothing else
// until the conversion is over. To keep converters fast, a text that is already on screen is not
// painted again, and immediate repaints are spaced to the screen's refresh: a text replaced sooner
// could not be read anyway. Every text reaches the screen at the latest when the event loop runs
// again, so the last one always shows.
class TStatusLabel : public TControl, public binquelm::StatusLine {
  public:
    TStatusLabel(TWinControl& parent, const TBounds& bounds);

    const std::string& Caption() const { return text_; }

    using StatusLine::Show;  // a text; TControl::Show() shows the label
    using TControl::Show;

    void Display(std::string_view text, binquelm::Repaint repaint) override;

    // Called by the platform each time it has painted the caption.
    void Painted();

  private:
    using Clock = std::chrono::steady_clock;

    // The platform's side.
    void PostPaint();  // paint when the event loop runs again
    void PaintNow(binquelm::Repaint which);
    Clock::duration FrameInterval() const;

    void RepaintNow(Clock::time_point now);

    std::string text_;
    bool on_screen_ = true;
    bool paint_posted_ = false;
    binquelm::Repaint owed_ = binquelm::Repaint::kNone;
    Clock::time_point last_repaint_{};
    Clock::duration frame_interval_{};
};

}  // namespace vcl
