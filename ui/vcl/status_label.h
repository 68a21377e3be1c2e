#pragma once

#include <QWidget>
#include <chrono>
#include <string>
#include <string_view>

#include "status_line.h"

namespace vcl {

// A label of fixed size on which a running conversion reports. The conversion holds the only
// thread, so a text asked to be repainted is painted at once; the window reacts to nothing else
// until the conversion is over. To keep converters fast, a text that is already on screen is not
// painted again, and immediate repaints are spaced to the screen's refresh: a text replaced sooner
// could not be read anyway. Every text reaches the screen at the latest when the event loop runs
// again, so the last one always shows.
class TStatusLabel : public QWidget, public binquelm::StatusLine {
  public:
    explicit TStatusLabel(QWidget* parent);

    QString Caption() const { return QString::fromStdString(text_); }

    void Display(std::string_view text, binquelm::Repaint repaint) override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    using Clock = std::chrono::steady_clock;

    void RepaintNow(Clock::time_point now);

    std::string text_;  // UTF-8, as the engine gives it
    bool on_screen_ = true;
    bool update_posted_ = false;
    binquelm::Repaint owed_ = binquelm::Repaint::kNone;
    Clock::time_point last_repaint_{};
    Clock::duration frame_interval_{};
};

}  // namespace vcl
