#pragma once

#include <QFileDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

namespace vcl {

// The name filters a file dialog shows for a filter string of description and pattern pairs, all
// separated by "|" ("Binary files (*.bin)|*.bin|All files (*.*)|*.*"). The dialog shows each
// description as it stands; "*.*" matches every file, also one without a ".".
QStringList NameFiltersFromFilterString(const QString& filter);

// Runs a prepared file dialog and gives the confirmed full file name, or nullopt when the user
// cancels. Replaceable so that the handlers can be exercised without a modal dialog.
using FileDialogRunner = std::function<std::optional<QString>(QFileDialog&)>;
void SetFileDialogRunner(FileDialogRunner runner);  // empty: run the dialog modally

class TFileDialog {
  public:
    virtual ~TFileDialog() = default;

    const QString& Filter() const { return filter_; }
    void SetFilter(const QString& filter) { filter_ = filter; }

    // The full name (folders and name) the user confirmed last.
    const QString& FileName() const { return file_name_; }

    // Runs the dialog over owner; true when the user confirmed a name.
    bool Execute(QWidget* owner);

  protected:
    explicit TFileDialog(QFileDialog::AcceptMode mode) : mode_(mode) {}

  private:
    QFileDialog::AcceptMode mode_;
    QString filter_;
    QString file_name_;
};

// Accepts any name, also of a file that does not exist.
class TOpenDialog : public TFileDialog {
  public:
    TOpenDialog() : TFileDialog(QFileDialog::AcceptOpen) {}
};

// Asks before overwriting an existing file; adds no extension.
class TSaveDialog : public TFileDialog {
  public:
    TSaveDialog() : TFileDialog(QFileDialog::AcceptSave) {}
};

}  // namespace vcl
