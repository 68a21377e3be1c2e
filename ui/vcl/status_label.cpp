/*
 * Limits how often a changing caption is painted. A new text posts one paint for the event loop; a
 * requested immediate repaint runs only if a frame interval has passed since the last, and
 * otherwise stays owed.
 */
#include "status_label.h"

#include <algorithm>
#include <utility>

namespace vcl {

void TStatusLabel::SetCaption(std::string_view text, TRepaint repaint) {
    if (text != text_) {
        text_.assign(text);
        on_screen_ = false;
        if (!paint_posted_) {
            PostPaint();  // painted when the event loop runs again, if not sooner
            paint_posted_ = true;
        }
    }
    if (repaint == TRepaint::kNone || on_screen_) return;
    // The wider request wins: kLabel after an unpaid kWindow still repaints the window.
    owed_ = std::max(owed_, repaint);
    const Clock::time_point now = Clock::now();
    if (now - last_repaint_ < frame_interval_) return;
    RepaintNow(now);
}

void TStatusLabel::RepaintNow(Clock::time_point now) {
    last_repaint_ = now;
    frame_interval_ = FrameInterval();
    PaintNow(std::exchange(owed_, TRepaint::kNone));
}

void TStatusLabel::Painted() {
    on_screen_ = true;
    paint_posted_ = false;
}

}  // namespace vcl
