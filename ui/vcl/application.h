#pragma once

// The application object of the two windows: its title, the forms it creates, the event loop and
// the error box that every failure escaping an event handler reaches.

#include <QApplication>
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QMessageBox;

namespace vcl {

// The executable's file name without its folder, cut at its first ".", with every character
// after the first in lower case: "/opt/BINQUELM.EXE" gives "Binquelm".
QString TitleFromExecutableName(const QString& path);

class TApplication : public QApplication {
  public:
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    // Names the program's taskbar button and titles the error box.
    const QString& Title() const { return title_; }

    // The first form created is the main form; the event loop ends when it is closed. Forms live
    // until the application ends.
    template <class Form>
    void CreateForm(Form*& reference) {
        auto form = std::make_unique<Form>();
        reference = form.get();
        Adopt(std::move(form));
    }
    QWidget* MainForm() const { return main_form_; }

    // Shows the main form and runs the event loop until the main form is closed.
    int Run();

    // Runs an event handler; a failure escaping it is shown in the error box, and the program
    // carries on.
    void RunHandler(const std::function<void()>& handler);

    // The standard error box: stop icon, OK, the title, the failure's text ending in a full stop.
    void ShowException(const std::exception& failure);

    // Replaces the modal run of the error box, e.g. to read it in a test. Empty: run it modally.
    using ErrorBoxRunner = std::function<void(QMessageBox&)>;
    void SetErrorBoxRunner(ErrorBoxRunner runner) { error_box_runner_ = std::move(runner); }

    bool notify(QObject* receiver, QEvent* event) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Adopt(std::unique_ptr<QWidget> form);

    QString title_;
    std::vector<std::unique_ptr<QWidget>> forms_;
    QWidget* main_form_ = nullptr;
    ErrorBoxRunner error_box_runner_;
};

// The one application object, set while a TApplication exists.
extern TApplication* Application;

// Connects handler to sender's signal as an event handler (see TApplication::RunHandler).
template <class Sender, class Signal, class Handler>
void OnEvent(Sender* sender, Signal signal, Handler handler) {
    QObject::connect(sender, signal, sender,
                     [handler = std::move(handler)] { Application->RunHandler(handler); });
}

}  // namespace vcl
