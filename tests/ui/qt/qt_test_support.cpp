// The user's actions of the shared window tests, done on Qt with the mouse and the keyboard.

#include <QEvent>
#include <QLineEdit>
#include <QObject>
#include <QRadioButton>
#include <QTest>

#include "forms_test.h"
#include "vcl/qt/native.h"

namespace binquelm::testing {

void ClickItem(vcl::TRadioGroup& group, int index) {
    constexpr int kMarkCentre = 6;
    QRadioButton* item = vcl::qt::RadioItem(group, index);
    QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(kMarkCentre, item->height() / 2));
}

void ClickButton(vcl::TButton& button) {
    QTest::mouseClick(vcl::qt::WidgetOf(button), Qt::LeftButton);
}

void ClickButton(vcl::TSpeedButton& button) {
    QTest::mouseClick(vcl::qt::WidgetOf(button), Qt::LeftButton);
}

void ShowAndActivate(vcl::TForm& form) {
    QWidget* window = vcl::qt::WidgetOf(form);
    window->show();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
}

bool ItemShownChecked(const vcl::TRadioGroup& group, int index) {
    return vcl::qt::RadioItem(group, index)->isChecked();
}

void PressEscape(vcl::TControl& control) {
    control.SetFocus();
    QTest::keyClick(vcl::qt::WidgetOf(control), Qt::Key_Escape);
}

void PressCtrlA(vcl::TEdit& edit) {
    edit.SetFocus();
    QTest::keyClick(vcl::qt::WidgetOf(edit), Qt::Key_A, Qt::ControlModifier);
}

std::string SelectedText(const vcl::TEdit& edit) {
    return vcl::qt::ToUtf8(vcl::qt::As<QLineEdit>(edit)->selectedText());
}

struct PaintRecorder::Native : QObject {
    Native(PaintRecorder& recorder, vcl::TForm& window, vcl::TStatusLabel& label)
        : recorder(recorder),
          label(label),
          label_widget(vcl::qt::WidgetOf(label)),
          window_widget(vcl::qt::WidgetOf(window)) {
        label_widget->installEventFilter(this);
        window_widget->installEventFilter(this);
    }
    ~Native() override {
        label_widget->removeEventFilter(this);
        window_widget->removeEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint) return false;
        if (watched == label_widget) recorder.label_paints.push_back(label.Caption());
        if (watched == window_widget) ++recorder.window_paints;
        return false;
    }

    PaintRecorder& recorder;
    vcl::TStatusLabel& label;
    QWidget* label_widget;
    QWidget* window_widget;
};

PaintRecorder::PaintRecorder(vcl::TForm& window, vcl::TStatusLabel& label)
    : native_(std::make_unique<Native>(*this, window, label)) {}

PaintRecorder::~PaintRecorder() = default;

}  // namespace binquelm::testing
