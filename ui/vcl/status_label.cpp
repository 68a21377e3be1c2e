#include "status_label.h"

#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <utility>

namespace vcl {

namespace {

constexpr qreal kAssumedRefreshHz = 60;

std::chrono::steady_clock::duration FrameInterval(const QScreen* screen) {
    const qreal hz =
        screen != nullptr && screen->refreshRate() > 0 ? screen->refreshRate() : kAssumedRefreshHz;
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<qreal>(1 / hz));
}

}  // namespace

TStatusLabel::TStatusLabel(QWidget* parent) : QWidget(parent) {}

void TStatusLabel::Display(std::string_view text, binquelm::Repaint repaint) {
    if (text != text_) {
        text_.assign(text);
        on_screen_ = false;
        if (!update_posted_) {
            update();  // painted when the event loop runs again, if not sooner
            update_posted_ = true;
        }
    }
    if (repaint == binquelm::Repaint::kNone || on_screen_) return;
    owed_ = std::max(owed_, repaint);
    const Clock::time_point now = Clock::now();
    if (now - last_repaint_ < frame_interval_) return;
    RepaintNow(now);
}

void TStatusLabel::RepaintNow(Clock::time_point now) {
    last_repaint_ = now;
    frame_interval_ = FrameInterval(screen());
    const binquelm::Repaint owed = std::exchange(owed_, binquelm::Repaint::kNone);
    if (owed == binquelm::Repaint::kWindow) {
        window()->repaint();
    } else {
        repaint();
    }
}

void TStatusLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, Caption());
    on_screen_ = true;
    update_posted_ = false;
}

}  // namespace vcl
