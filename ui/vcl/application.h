#pragma once

// The application object of the two windows: its title and arguments, the forms it creates, the
// event loop, the error box that every failure escaping an event handler reaches, the warning box
// and the question box.

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forms.h"
#include "picture.h"

namespace vcl {

// The executable's file name without its folder, cut at its first ".", with every character
// after the first in lower case: "/opt/BINQUELM.EXE" gives "Binquelm". Both separators, "/" and
// "\", end a folder.
std::string TitleFromExecutableName(std::string_view path);

// Why the windows cannot be shown on this machine (no desktop session), or nullopt when they can.
std::optional<std::string> MissingDesktop();

// Called with the reason when the desktop session the environment names cannot be reached while
// the application starts (a display with no server behind it), instead of the platform's own end
// of the program. It must not return.
using UnreachableDesktopHandler = void (*)(const std::string& reason);

// A failure whose error box tells why on a line of its own below the failure's text: "I/O error
// 32." and then "The file is in use: it is the input, or another program has it open." what() is
// the failure's text alone, which the error box words as for any failure.
class EFailureWithDetail : public std::runtime_error {
  public:
    EFailureWithDetail(const std::string& text, std::string detail)
        : std::runtime_error(text), detail_(std::move(detail)) {}
    const std::string& detail() const { return detail_; }

  private:
    std::string detail_;
};

// The buttons of a question box. Yes is the default button in both forms.
enum class TQuestionButtons {
    kYesNoCancel,  // Escape and the close button answer Cancel
    kYesNo,        // Escape and the close button answer No
};

enum class TAnswer { kYes, kNo, kCancel };

// What Escape and the box's close button answer: Cancel, or No where there is no Cancel.
TAnswer EscapeAnswer(TQuestionButtons buttons);

class TApplication {
  public:
    struct Native;  // the platform's side, defined by the backend

    TApplication(int& argc, char** argv, UnreachableDesktopHandler unreachable_desktop = nullptr);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Names the program's taskbar button and titles the error and warning boxes.
    const std::string& Title() const { return title_; }

    // The arguments the program was started with, after its own name, in UTF-8. On Qt the
    // options Qt takes for itself (such as -style) are left out.
    const std::vector<std::string>& Arguments() const { return arguments_; }

    // The icon of every form, on the title bar and the taskbar.
    void SetIcon(const TPicture& icon);

    // The first form created is the main form; the event loop ends when it is closed. Forms live
    // until the application ends.
    template <class Form>
    void CreateForm(Form*& reference) {
        auto form = std::make_unique<Form>();
        reference = form.get();
        Adopt(std::move(form));
    }
    TForm* MainForm() const { return main_form_; }

    // Shows the main form and runs the event loop until the main form is closed.
    int Run();
    // Handles what is waiting in the event queue, then returns.
    void ProcessMessages();

    // Runs an event handler; a failure escaping it is shown in the error box, and the program
    // carries on.
    void RunHandler(const std::function<void()>& handler);

    // The standard error box: stop icon, OK, the title, the failure's text as SetFailureText
    // words it ("Unknown failure" for a failure that is no std::exception); below it, on a line
    // of its own, the detail of an EFailureWithDetail.
    void ShowException(const std::exception& failure);
    // The error box for failure with detail on a second line, as it stands (none when empty).
    void ShowException(const std::exception& failure, std::string_view detail);

    // What the error box says for a failure's text; unset, the text as it stands. The program's
    // forms set it, as they know where their failures come from.
    using FailureText = std::function<std::string(std::string_view)>;
    void SetFailureText(FailureText text) { failure_text_ = std::move(text); }

    // What an error box shows.
    struct ErrorBox {
        std::string title;
        std::string text;  // the failure's line, and its detail after a "\n" when it has one
    };
    // Replaces the modal run of the error box, e.g. to read it in a test. Empty: run it modally.
    using ErrorBoxRunner = std::function<void(const ErrorBox&)>;
    void SetErrorBoxRunner(ErrorBoxRunner runner) { error_box_runner_ = std::move(runner); }

    // The warning box, modal like the error box: warning icon, OK, the title, the text as it
    // stands.
    void ShowWarning(std::string_view text);

    // What a warning box shows.
    struct WarningBox {
        std::string title;
        std::string text;
    };
    // Replaces the modal run of the warning box, as for the error box.
    using WarningBoxRunner = std::function<void(const WarningBox&)>;
    void SetWarningBoxRunner(WarningBoxRunner runner) { warning_box_runner_ = std::move(runner); }

    // The question box, modal: question icon, the buttons asked for with Yes the default (Return
    // answers it unless the user moved the focus), the title, the text as it stands; paragraphs
    // separated by an empty line ("\n\n") show as the platform shows lines of a message. Gives
    // the user's answer; Escape and the close button give EscapeAnswer(buttons).
    TAnswer Ask(std::string_view text, TQuestionButtons buttons = TQuestionButtons::kYesNoCancel);

    // What a question box shows. Its icon and default button are those of every question box.
    struct QuestionBox {
        std::string title;
        std::string text;
        TQuestionButtons buttons;
    };
    // Replaces the modal run of the question box, e.g. to read it and answer it in a test. Empty:
    // run it modally.
    using QuestionBoxRunner = std::function<TAnswer(const QuestionBox&)>;
    void SetQuestionBoxRunner(QuestionBoxRunner runner) {
        question_box_runner_ = std::move(runner);
    }

    Native& native() const { return *native_; }

  private:
    void Adopt(std::unique_ptr<TForm> form);

    std::unique_ptr<Native> native_;
    std::string title_;
    std::vector<std::string> arguments_;
    std::vector<std::unique_ptr<TForm>> forms_;
    TForm* main_form_ = nullptr;
    FailureText failure_text_;
    ErrorBoxRunner error_box_runner_;
    WarningBoxRunner warning_box_runner_;
    QuestionBoxRunner question_box_runner_;
};

// The one application object, set while a TApplication exists.
extern TApplication* Application;

}  // namespace vcl
