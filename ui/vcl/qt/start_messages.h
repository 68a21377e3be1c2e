#pragma once

// Qt's messages while the application starts. Qt ends the program with an abort when its
// platform cannot start: with DISPLAY naming a display that no X server serves, it prints three
// messages and aborts. A display that cannot be opened is told in one line instead.

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <mutex>
#include <string>
#include <vector>

#include "../application.h"

namespace vcl::qt {

// While one exists, Qt's messages pass through it. Those from a display that cannot be opened
// onwards are held back: should Qt then give up, unreachable is called with the reason; should it
// start after all (another platform of QT_QPA_PLATFORM's list taking over), they are passed on.
class StartMessages {
  public:
    explicit StartMessages(UnreachableDesktopHandler unreachable);
    ~StartMessages();
    StartMessages(const StartMessages&) = delete;
    StartMessages& operator=(const StartMessages&) = delete;

    // The display a Qt message says could not be opened ("could not connect to display :99"
    // gives "the X display :99"), or empty when it says no such thing.
    static std::string UnopenedDisplay(const QString& message);
    // The one line that tells it: "cannot open the X display :99: ...".
    static std::string Reason(const std::vector<std::string>& displays);

  private:
    struct Held {
        QtMsgType type;
        QByteArray category, file, function;
        int line;
        QString text;
    };

    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text);
    void PassOnHeld();

    UnreachableDesktopHandler unreachable_;
    QtMessageHandler previous_;
    std::mutex mutex_;
    std::vector<std::string> displays_;  // those that could not be opened
    std::vector<Held> held_;
};

}  // namespace vcl::qt
