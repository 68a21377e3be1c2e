// The application object on Qt: Qt's start, the command line, the event loop and the message
// boxes.

#include <QEvent>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QMessageBox>
#include <QPointer>
#include <stdexcept>

#include "../application.h"
#include "../platform.h"
#include "native.h"
#include "start_messages.h"

namespace vcl {

namespace {

// The forms are laid out in pixels for this font: "MS Sans Serif", 11 pixels high (8 points at
// 96 dpi). Where it is missing, a face of nearly the same widths stands in (Liberation Sans,
// metric-compatible with Arial: "bin-->hex for Quelm" takes 98 pixels, 117 in DejaVu Sans), and
// failing that the system's sans-serif.
constexpr const char* kDesignFontFamily = "MS Sans Serif";
constexpr const char* kCloseFontFamily = "Liberation Sans";
constexpr const char* kLastResortFontFamily = "Sans Serif";
constexpr int kDesignFontPixels = 11;

// The forms' pixel layout is made for the classic look of raised buttons and framed captions.
// QT_STYLE_OVERRIDE, Qt's own way to ask for another style, still wins.
constexpr const char* kDesignStyle = "Windows";

QFont FormFont() {
    const QStringList families = QFontDatabase::families();
    const char* family = families.contains(kDesignFontFamily)  ? kDesignFontFamily
                         : families.contains(kCloseFontFamily) ? kCloseFontFamily
                                                               : kLastResortFontFamily;
    QFont font(family);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(kDesignFontPixels);
    return font;
}

// Catches what escapes an event handler run outside RunHandler, and ends the event loop when the
// main form is closed.
class QtApplication : public QApplication {
  public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& failure) {
            Application->ShowException(failure);
        } catch (...) {
            Application->ShowException(std::runtime_error("Unknown failure"));
        }
        return false;
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const TForm* main = Application != nullptr ? Application->MainForm() : nullptr;
        if (main != nullptr && watched == qt::WidgetOf(*main) && event->type() == QEvent::Close)
            quit();
        return QApplication::eventFilter(watched, event);
    }
};

}  // namespace

struct TApplication::Native {
    Native(int& argc, char** argv, UnreachableDesktopHandler unreachable_desktop)
        : start_messages(std::make_unique<qt::StartMessages>(unreachable_desktop)),
          application(argc, argv) {
        start_messages.reset();  // started: Qt's messages go on as usual
    }
    std::unique_ptr<qt::StartMessages> start_messages;  // made before the application
    QtApplication application;
};

std::optional<std::string> MissingDesktop() {
    if (!qEnvironmentVariableIsEmpty("DISPLAY") ||
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
        !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        return std::nullopt;
    }
    return "no display to show the window on: it needs a desktop session (neither DISPLAY nor "
           "WAYLAND_DISPLAY is set). The command line does the same conversions: "
           "binquelm-cli --help";
}

TApplication::TApplication(int& argc, char** argv, UnreachableDesktopHandler unreachable_desktop)
    : native_(std::make_unique<Native>(argc, argv, unreachable_desktop)) {
    QtApplication& application = native_->application;
    title_ = TitleFromExecutableName(platform::ExecutablePath());
    const QStringList arguments = QCoreApplication::arguments();  // Qt's own options taken out
    for (qsizetype index = 1; index < arguments.size(); ++index)
        arguments_.push_back(qt::ToUtf8(arguments[index]));
    application.setApplicationName(qt::ToQString(title_));
    // Lets the desktop match the window with the installed desktop entry and its icon.
    application.setDesktopFileName(BINQUELM_APP_ID);
    application.setFont(FormFont());
    if (qEnvironmentVariableIsEmpty("QT_STYLE_OVERRIDE")) application.setStyle(kDesignStyle);
    // The main form alone decides when the program ends; a secondary form only hides when closed.
    application.setQuitOnLastWindowClosed(false);
    Application = this;
}

TApplication::~TApplication() {
    forms_.clear();  // while the application still exists
    if (Application == this) Application = nullptr;
}

void TApplication::SetIcon(const TPicture& icon) {
    native_->application.setWindowIcon(qt::IconOf(icon, false));
}

int TApplication::Run() {
    if (main_form_ == nullptr) return 0;
    QWidget* main = qt::WidgetOf(*main_form_);
    main->installEventFilter(&native_->application);
    main->show();
    return native_->application.exec();
}

void TApplication::ProcessMessages() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

namespace {

// The window a message box is shown over: the active one. Just after a message box closes no
// window is active until the event loop has run, so a box that follows at once (an error box after
// a question) goes over the window the last one went over.
QWidget* MessageBoxParent() {
    static QPointer<QWidget> last;
    if (QWidget* active = QApplication::activeWindow()) last = active;
    return last != nullptr && last->isVisible() ? last.data() : nullptr;
}

}  // namespace

namespace platform {

std::string ExecutablePath() {
    return qt::ToUtf8(QCoreApplication::applicationFilePath());
}

std::string LowerCase(std::string_view text) {
    return qt::ToUtf8(qt::ToQString(text).toLower());
}

void RunErrorBox(const TApplication::ErrorBox& box) {
    qt::MakeErrorBox(box, MessageBoxParent())->exec();
}

void RunWarningBox(const TApplication::WarningBox& box) {
    qt::MakeWarningBox(box, MessageBoxParent())->exec();
}

TAnswer RunQuestionBox(const TApplication::QuestionBox& box) {
    const std::unique_ptr<QMessageBox> message = qt::MakeQuestionBox(box, MessageBoxParent());
    message->exec();
    return qt::AnswerOf(*message, box.buttons);
}

}  // namespace platform

namespace qt {

namespace {

std::unique_ptr<QMessageBox> MakeMessageBox(
    QMessageBox::Icon icon, const std::string& title, const std::string& text, QWidget* parent,
    QMessageBox::StandardButtons buttons = QMessageBox::Ok) {
    auto message =
        std::make_unique<QMessageBox>(icon, ToQString(title), ToQString(text), buttons, parent);
    message->setTextFormat(Qt::PlainText);
    return message;
}

}  // namespace

std::unique_ptr<QMessageBox> MakeErrorBox(const TApplication::ErrorBox& box, QWidget* parent) {
    return MakeMessageBox(QMessageBox::Critical, box.title, box.text, parent);
}

std::unique_ptr<QMessageBox> MakeWarningBox(const TApplication::WarningBox& box, QWidget* parent) {
    return MakeMessageBox(QMessageBox::Warning, box.title, box.text, parent);
}

std::unique_ptr<QMessageBox> MakeQuestionBox(const TApplication::QuestionBox& box,
                                             QWidget* parent) {
    const bool with_cancel = box.buttons == TQuestionButtons::kYesNoCancel;
    auto message = MakeMessageBox(QMessageBox::Question, box.title, box.text, parent,
                                  QMessageBox::Yes | QMessageBox::No |
                                      (with_cancel ? QMessageBox::Cancel : QMessageBox::NoButton));
    message->setDefaultButton(QMessageBox::Yes);
    message->setEscapeButton(with_cancel ? QMessageBox::Cancel : QMessageBox::No);
    return message;
}

TAnswer AnswerOf(const QMessageBox& message, TQuestionButtons buttons) {
    switch (message.standardButton(message.clickedButton())) {
        case QMessageBox::Yes:
            return TAnswer::kYes;
        case QMessageBox::No:
            return TAnswer::kNo;
        case QMessageBox::Cancel:
            return TAnswer::kCancel;
        default:
            return EscapeAnswer(buttons);
    }
}

}  // namespace qt
}  // namespace vcl
