#pragma once

// What the window tests share, whichever backend stands under the layer.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Unit1.h"
#include "Unit2.h"
#include "vcl/application.h"
#include "vcl/dialogs.h"
#include "vcl/forms.h"
#include "vcl/status_label.h"

namespace binquelm::testing {

// The title the error box of the test program carries: its executable's name, "ui_tests".
inline constexpr const char* kTestProgramTitle = "ui_tests";

// A user's actions, done the backend's way (a mouse click, or the message a click sends). Each
// backend's tests define them.
void ClickItem(vcl::TRadioGroup& group, int index);  // on the item's round mark
void ClickButton(vcl::TButton& button);
void ClickButton(vcl::TSpeedButton& button);
// Shows a form and waits until it is the active window.
void ShowAndActivate(vcl::TForm& form);
// Whether the platform shows item index of a radio group as checked.
bool ItemShownChecked(const vcl::TRadioGroup& group, int index);
// Keys pressed with the keyboard focus on control, as the event loop hands them to it.
void PressEscape(vcl::TControl& control);
void PressCtrlA(vcl::TEdit& edit);
// The part of an edit's text that is selected.
std::string SelectedText(const vcl::TEdit& edit);

// Records, while it lives, each paint of a status label with the caption it showed, and the paints
// of the window it sits on. Each backend's tests define it.
class PaintRecorder {
  public:
    PaintRecorder(vcl::TForm& window, vcl::TStatusLabel& label);
    ~PaintRecorder();
    PaintRecorder(const PaintRecorder&) = delete;
    PaintRecorder& operator=(const PaintRecorder&) = delete;

    std::vector<std::string> label_paints;
    int window_paints = 0;

  private:
    struct Native;
    std::unique_ptr<Native> native_;
};

// Creates both windows as the program does, with the file dialogs and the message boxes replaced:
// a file dialog answers with the next queued name (none queued: the user cancels), an error box or
// a warning box is recorded instead of shown, and a question box is recorded and answered with the
// next queued answer (none queued: as Escape answers it).
class FormsTest : public ::testing::Test {
  protected:
    FormsTest();
    ~FormsTest() override;

    void ShowMainWindow() { ShowAndActivate(*Form1); }
    // Runs what the event loop would run once the current handler returns.
    static void ProcessEvents() { vcl::Application->ProcessMessages(); }

    std::deque<std::optional<std::string>> dialog_answers;
    std::vector<vcl::TFileDialogRequest> dialogs_seen;
    std::vector<vcl::TApplication::ErrorBox> error_boxes;
    std::vector<vcl::TApplication::WarningBox> warning_boxes;
    std::deque<vcl::TAnswer> question_answers;
    std::vector<vcl::TApplication::QuestionBox> question_boxes;
    // Called as each warning box is shown, e.g. to see what is done by then.
    std::function<void()> on_warning_box;

  private:
    std::unique_ptr<TForm1> form1_;
    std::unique_ptr<TForm2> form2_;
};

}  // namespace binquelm::testing
