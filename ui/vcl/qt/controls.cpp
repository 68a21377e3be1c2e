// The controls on Qt Widgets.

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "../application.h"
#include "../controls.h"
#include "file_name_edit.h"
#include "native.h"
#include "speed_button.h"

namespace vcl {

namespace {

// Connects a Qt signal to a handler run as an event handler (see TApplication::RunHandler).
template <class Sender, class Signal>
void ConnectHandler(Sender* sender, Signal signal, const std::function<void()>& handler) {
    QObject::connect(sender, signal, sender, [&handler] {
        if (handler) Application->RunHandler(handler);
    });
}

// At least the designed size, wide enough for the whole caption in the font at hand.
void PlaceGrowingToCaption(QWidget* widget, const TBounds& designed) {
    widget->setGeometry(designed.left, designed.top, designed.width, designed.height);
    widget->resize(std::max(designed.width, widget->sizeHint().width()), designed.height);
}

void Place(QWidget* widget, const TBounds& bounds) {
    widget->setGeometry(bounds.left, bounds.top, bounds.width, bounds.height);
}

QPushButton* NewPushButton(const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setAutoDefault(true);  // Enter presses the button that has the focus
    return button;
}

}  // namespace

TControl::TControl() : native_(std::make_unique<Native>()) {}

TControl::~TControl() {
    delete native_->widget;
}

bool TControl::Visible() const {
    return !native_->widget->isHidden();  // its own setting, as for a control on a hidden form
}

void TControl::SetVisible(bool visible) {
    native_->widget->setVisible(visible);
}

bool TControl::Focused() const {
    return QApplication::focusWidget() == native_->widget;
}

void TControl::SetFocus() {
    native_->widget->setFocus();
}

TLabel::TLabel(TWinControl& parent, const TBounds& designed, std::string_view caption) {
    auto* label = new QLabel(qt::ToQString(caption), qt::WidgetOf(parent));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PlaceGrowingToCaption(label, designed);
    native_->widget = label;
    parent.Adopt(this);
}

std::string TLabel::Caption() const {
    return qt::ToUtf8(qt::As<QLabel>(*this)->text());
}

TEdit::TEdit(TWinControl& parent, const TBounds& bounds) {
    auto* edit = new qt::FileNameEdit(qt::WidgetOf(parent));
    Place(edit, bounds);
    native_->widget = edit;
    parent.Adopt(this);
}

std::string TEdit::Text() const {
    return qt::ToUtf8(qt::As<QLineEdit>(*this)->text());
}

void TEdit::SetText(std::string_view text) {
    qt::As<QLineEdit>(*this)->setText(qt::ToQString(text));
}

TButton::TButton(TWinControl& parent, const TBounds& bounds, std::string_view caption) {
    QPushButton* button = NewPushButton(qt::ToQString(caption), qt::WidgetOf(parent));
    Place(button, bounds);
    ConnectHandler(button, &QPushButton::clicked, OnClick);
    native_->widget = button;
    parent.Adopt(this);
}

std::string TButton::Caption() const {
    return qt::ToUtf8(qt::As<QPushButton>(*this)->text());
}

void TButton::Click() {
    qt::As<QPushButton>(*this)->click();
}

TSpeedButton::TSpeedButton(TWinControl& parent, const TBounds& bounds, const TPicture& glyph) {
    auto* button = new qt::SpeedButton(qt::IconOf(glyph, true), qt::WidgetOf(parent));
    Place(button, bounds);
    ConnectHandler(button, &QToolButton::clicked, OnClick);
    native_->widget = button;
    parent.Adopt(this);
}

void TSpeedButton::Click() {
    qt::As<QToolButton>(*this)->click();
}

TCheckBox::TCheckBox(TWinControl& parent, const TBounds& designed, std::string_view caption) {
    auto* box = new QCheckBox(qt::ToQString(caption), qt::WidgetOf(parent));
    PlaceGrowingToCaption(box, designed);
    native_->widget = box;
    parent.Adopt(this);
}

std::string TCheckBox::Caption() const {
    return qt::ToUtf8(qt::As<QCheckBox>(*this)->text());
}

bool TCheckBox::Checked() const {
    return qt::As<QCheckBox>(*this)->isChecked();
}

void TCheckBox::SetChecked(bool checked) {
    qt::As<QCheckBox>(*this)->setChecked(checked);
}

TGroupBox::TGroupBox(TWinControl& parent, const TBounds& bounds, std::string_view caption) {
    auto* box = new QGroupBox(qt::ToQString(caption), qt::WidgetOf(parent));
    Place(box, bounds);
    native_->widget = box;
    parent.Adopt(this);
}

std::string TGroupBox::Caption() const {
    return qt::ToUtf8(qt::As<QGroupBox>(*this)->title());
}

}  // namespace vcl
