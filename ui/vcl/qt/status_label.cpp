// The status label on Qt.

#include <QPainter>
#include <QScreen>

#include "../status_label.h"
#include "native.h"

namespace vcl {

namespace {

constexpr qreal kAssumedRefreshHz = 60;

class StatusLabelWidget : public QWidget {
  public:
    StatusLabelWidget(TStatusLabel& label, QWidget* parent) : QWidget(parent), label_(label) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         qt::ToQString(label_.Caption()));
        // Reports the caption as on screen, so that SetCaption stops repainting the same text and
        // may post again for the next one.
        label_.Painted();
    }

  private:
    TStatusLabel& label_;
};

}  // namespace

TStatusLabel::TStatusLabel(TWinControl& parent, const TBounds& bounds) {
    auto* widget = new StatusLabelWidget(*this, qt::WidgetOf(parent));
    widget->setGeometry(bounds.left, bounds.top, bounds.width, bounds.height);
    native_->widget = widget;
    parent.Adopt(this);
}

// update() only queues a paint event, and Qt merges several into one, so nothing is drawn before
// this returns.
void TStatusLabel::PostPaint() {
    native_->widget->update();
}

// repaint() runs paintEvent before it returns, so the caption appears even while a task keeps the
// event loop from running.
void TStatusLabel::PaintNow(TRepaint which) {
    if (which == TRepaint::kWindow) {
        native_->widget->window()->repaint();
    } else {
        native_->widget->repaint();
    }
}

// At 60 Hz this gives about 16.7 ms. Without a screen, or with a reported rate of zero, the
// assumed rate keeps the divisor above zero.
TStatusLabel::Clock::duration TStatusLabel::FrameInterval() const {
    const QScreen* screen = native_->widget->screen();
    const qreal hz =
        screen != nullptr && screen->refreshRate() > 0 ? screen->refreshRate() : kAssumedRefreshHz;
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<qreal>(1 / hz));
}

}  // namespace vcl
