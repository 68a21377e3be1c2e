#pragma once

// The Qt side of the layer: what stands behind each control, and the conversions the Qt tests use
// to reach it.

#include <QApplication>
#include <QFileDialog>
#include <QIcon>
#include <QImage>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <string>
#include <string_view>

#include "../application.h"
#include "../controls.h"
#include "../dialogs.h"
#include "../picture.h"

namespace vcl {

struct TControl::Native {
    QWidget* widget = nullptr;
};

namespace qt {

inline QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::string ToUtf8(const QString& text) {
    return text.toUtf8().toStdString();
}

inline QWidget* WidgetOf(const TControl& control) {
    return control.native().widget;
}
template <class Widget>
Widget* As(const TControl& control) {
    return static_cast<Widget*>(control.native().widget);
}

// The Qt widget of a radio group's item.
class QRadioButton* RadioItem(const TRadioGroup& group, int index);

// A picture as an image (transparent where the picture is).
QImage ImageOf(const TPicture& picture);

// A picture as an icon, with its greyed form for the disabled state when asked.
QIcon IconOf(const TPicture& picture, bool with_disabled_form);

// The name filters a file dialog shows for a filter string. The dialog shows each description as
// it stands; "*.*" matches every file, also one without a ".".
QStringList NameFiltersFromFilterString(std::string_view filter);

// Prepares a file dialog as the request asks.
void PrepareFileDialog(QFileDialog& dialog, const TFileDialogRequest& request);

// Replaces the modal run of a prepared file dialog, so that the Qt tests can read it. Empty: run
// it modally.
using QtFileDialogRunner = std::function<std::optional<QString>(QFileDialog&)>;
void SetQtFileDialogRunner(QtFileDialogRunner runner);

// The error box as it is shown: stop icon, OK, plain text.
std::unique_ptr<QMessageBox> MakeErrorBox(const TApplication::ErrorBox& box, QWidget* parent);
// The warning box as it is shown: warning icon, OK, plain text.
std::unique_ptr<QMessageBox> MakeWarningBox(const TApplication::WarningBox& box, QWidget* parent);
// The question box as it is shown: question icon, Yes, No and Cancel (or Yes and No) with Yes the
// default, plain text; its escape button (also what closing it clicks) is Cancel, or No.
std::unique_ptr<QMessageBox> MakeQuestionBox(const TApplication::QuestionBox& box, QWidget* parent);
// The answer of a question box that has been run: the button clicked, or the escape answer when
// none was.
TAnswer AnswerOf(const QMessageBox& message, TQuestionButtons buttons);

}  // namespace qt
}  // namespace vcl
