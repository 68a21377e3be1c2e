#include "application.h"

#include <QEvent>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QMessageBox>
#include <stdexcept>

#include "io_error.h"

namespace vcl {

TApplication* Application = nullptr;

namespace {

// The forms are laid out in pixels for this font: "MS Sans Serif", 11 pixels high (8 points at
// 96 dpi). Where it is missing, the system's sans-serif of the same height stands in.
constexpr const char* kDesignFontFamily = "MS Sans Serif";
constexpr const char* kFallbackFontFamily = "Sans Serif";
constexpr int kDesignFontPixels = 11;

// The forms' pixel layout is made for the classic look of raised buttons and framed captions.
// QT_STYLE_OVERRIDE, Qt's own way to ask for another style, still wins.
constexpr const char* kDesignStyle = "Windows";

QFont FormFont() {
    const bool designed_font_present = QFontDatabase::families().contains(kDesignFontFamily);
    QFont font(designed_font_present ? kDesignFontFamily : kFallbackFontFamily);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(kDesignFontPixels);
    return font;
}

}  // namespace

QString TitleFromExecutableName(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    const QString stem = name.left(name.indexOf('.'));  // the whole name when it has no "."
    return stem.left(1) + stem.mid(1).toLower();
}

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    title_ = TitleFromExecutableName(applicationFilePath());
    setApplicationName(title_);
    // Lets the desktop match the window with the installed desktop entry and its icon.
    setDesktopFileName(BINQUELM_APP_ID);
    setFont(FormFont());
    if (qEnvironmentVariableIsEmpty("QT_STYLE_OVERRIDE")) setStyle(kDesignStyle);
    // The main form alone decides when the program ends; a secondary form only hides when closed.
    setQuitOnLastWindowClosed(false);
    Application = this;
}

TApplication::~TApplication() {
    forms_.clear();  // while the application still exists
    if (Application == this) Application = nullptr;
}

void TApplication::Adopt(std::unique_ptr<QWidget> form) {
    if (main_form_ == nullptr) {
        main_form_ = form.get();
        main_form_->installEventFilter(this);
    }
    forms_.push_back(std::move(form));
}

int TApplication::Run() {
    if (main_form_ == nullptr) return 0;
    main_form_->show();
    return exec();
}

bool TApplication::eventFilter(QObject* watched, QEvent* event) {
    if (watched == main_form_ && event->type() == QEvent::Close) quit();
    return QApplication::eventFilter(watched, event);
}

void TApplication::RunHandler(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& failure) {
        ShowException(failure);
    } catch (...) {
        ShowException(std::runtime_error("Unknown failure"));
    }
}

void TApplication::ShowException(const std::exception& failure) {
    const QString text = QString::fromStdString(binquelm::ErrorBoxText(failure.what()));
    QMessageBox box(QMessageBox::Critical, title_, text, QMessageBox::Ok, activeWindow());
    box.setTextFormat(Qt::PlainText);
    if (error_box_runner_) {
        error_box_runner_(box);
    } else {
        box.exec();
    }
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    // Event handlers are connected through RunHandler; this catches what escapes anything else.
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& failure) {
        ShowException(failure);
    } catch (...) {
        ShowException(std::runtime_error("Unknown failure"));
    }
    return false;
}

}  // namespace vcl
