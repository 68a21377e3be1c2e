// Forms on Qt Widgets.

#include <QKeyEvent>
#include <QRadioButton>

#include "../application.h"
#include "../forms.h"
#include "native.h"
#include "radio_group.h"

namespace vcl {

namespace {

// A top-level window that tells its form before it shows, whoever shows it.
class FormWidget : public QWidget {
  public:
    FormWidget(TForm& form, Qt::WindowFlags flags) : QWidget(nullptr, flags), form_(form) {}

    void setVisible(bool visible) override {
        if (visible && isHidden()) form_.Showing();
        QWidget::setVisible(visible);
    }

  protected:
    // Escape reaches the form when the focused control leaves it alone, as they all do.
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
            if (TButton* cancel = form_.CancelButton()) {
                cancel->Click();
                return;
            }
        }
        QWidget::keyPressEvent(event);
    }

  private:
    TForm& form_;
};

Qt::WindowFlags FlagsOf(TBorderStyle style) {
    if (style == TBorderStyle::kSizeable) return Qt::Window;
    return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
}

QMargins ShownFrameOf(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
}

// The frame around a form's client area. A form never shown yet has no frame of its own; it is
// taken to get the same frame as a window that shows.
QMargins FrameOf(const QWidget& form) {
    if (form.frameGeometry().size() != form.size()) return ShownFrameOf(form);
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->frameGeometry().size() != window->size())
            return ShownFrameOf(*window);
    }
    return {};
}

}  // namespace

TForm::TForm(std::string_view caption, const TPoint& position, const TSize& client_size,
             TBorderStyle style) {
    auto* form = new FormWidget(*this, FlagsOf(style));
    form->setWindowTitle(qt::ToQString(caption));
    form->move(position.x, position.y);
    if (style == TBorderStyle::kSizeable) {
        form->resize(client_size.width, client_size.height);
    } else {
        form->setFixedSize(client_size.width, client_size.height);
    }
    native_->widget = form;
}

std::string TForm::Caption() const {
    return qt::ToUtf8(native_->widget->windowTitle());
}

TSize TForm::ClientSize() const {
    return {native_->widget->width(), native_->widget->height()};
}

void TForm::SetPosition(const TPoint& outer_top_left) {
    native_->widget->move(outer_top_left.x, outer_top_left.y);
}

void TForm::Close() {
    native_->widget->close();
}

void TForm::SetTabOrder(const std::vector<TControl*>& order) {
    tab_order_ = order;
    std::vector<QWidget*> chain;
    for (TControl* control : order) {
        if (const auto* group = dynamic_cast<const TRadioGroup*>(control)) {
            for (int index = 0; index < group->ItemCount(); ++index)
                chain.push_back(qt::RadioItem(*group, index));
        } else {
            chain.push_back(qt::WidgetOf(*control));
        }
    }
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

TBounds TControl::BoundsRect() const {
    const QWidget* widget = native_->widget;
    const QRect client = widget->geometry();
    if (!widget->isWindow()) return {client.left(), client.top(), client.width(), client.height()};
    const QMargins frame = FrameOf(*widget);
    const QPoint outer = widget->pos();  // a window's position is its frame's
    return {outer.x(), outer.y(), client.width() + frame.left() + frame.right(),
            client.height() + frame.top() + frame.bottom()};
}

}  // namespace vcl
