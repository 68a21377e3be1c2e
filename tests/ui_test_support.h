#pragma once

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <deque>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "Unit1.h"
#include "Unit2.h"

namespace vcl {
class TRadioGroup;
}

// Lets gtest print Qt strings in failure messages.
void PrintTo(const QString& text, std::ostream* out);

namespace binquelm::testing {

// Clicks an item of a radio group where a user would: on its round mark.
void ClickItem(vcl::TRadioGroup* group, int index);

// What a test saw of a file dialog the window ran.
struct FileDialogSeen {
    QFileDialog::AcceptMode accept_mode;
    QFileDialog::FileMode file_mode;
    QStringList name_filters;
    QStringList shown_filters;  // as the user reads them, first shown first
    QString first_shown_filter;
    bool confirms_overwrite;
    QString default_suffix;
};

// What a test saw of an error box.
struct ErrorBoxSeen {
    QString title;
    QString text;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
};

// Creates both windows as the program does, with the file dialogs and the error box replaced: a
// file dialog answers with the next queued name (none queued: the user cancels), and an error box
// is recorded instead of shown.
class FormsTest : public ::testing::Test {
  protected:
    FormsTest();
    ~FormsTest() override;

    // Shows the main window and waits until it is active.
    void ShowMainWindow();
    // Runs what the event loop would run once the current handler returns.
    static void ProcessEvents();

    std::deque<std::optional<QString>> dialog_answers;
    std::vector<FileDialogSeen> dialogs_seen;
    std::vector<ErrorBoxSeen> error_boxes;

  private:
    std::unique_ptr<TForm1> form1_;
    std::unique_ptr<TForm2> form2_;
};

}  // namespace binquelm::testing
