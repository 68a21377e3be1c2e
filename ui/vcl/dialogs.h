#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

class TForm;

// One description and its patterns from a filter string.
struct TFilterPair {
    std::string description;
    std::vector<std::string> patterns;  // "*.*" stands for every file, also one without a "."
    friend bool operator==(const TFilterPair&, const TFilterPair&) = default;
};

// A filter string is a list of description and pattern pairs, all separated by "|" ("Binary files
// (*.bin)|*.bin|All files (*.*)|*.*"); several patterns of one pair are separated by ";". The
// first pair is the one the dialog shows first; a description without a pattern is dropped, and
// so are empty patterns.
std::vector<TFilterPair> ParseFilter(std::string_view filter);

enum class TFileDialogKind {
    kOpen,  // accepts any name, also of a file that does not exist
    kSave,  // asks before overwriting an existing file; adds no extension
};

// What a file dialog is asked to show. Both kinds hide the read-only check box and are resizable.
struct TFileDialogRequest {
    TFileDialogKind kind;
    std::string filter;     // empty: every file
    std::string file_name;  // the name confirmed last, selected at the start
};

// Runs a file dialog and gives the confirmed full file name, or nullopt when the user cancels.
// Replaceable so that the handlers can be exercised without a modal dialog.
using FileDialogRunner = std::function<std::optional<std::string>(const TFileDialogRequest&)>;
void SetFileDialogRunner(FileDialogRunner runner);  // empty: run the platform's dialog modally

class TFileDialog {
  public:
    virtual ~TFileDialog() = default;

    const std::string& Filter() const { return filter_; }
    void SetFilter(std::string_view filter) { filter_ = filter; }

    // The full name (folders and name) the user confirmed last.
    const std::string& FileName() const { return file_name_; }

    // Runs the dialog over owner; true when the user confirmed a name.
    bool Execute(TForm& owner);

  protected:
    explicit TFileDialog(TFileDialogKind kind) : kind_(kind) {}

  private:
    TFileDialogKind kind_;
    std::string filter_;
    std::string file_name_;
};

class TOpenDialog : public TFileDialog {
  public:
    TOpenDialog() : TFileDialog(TFileDialogKind::kOpen) {}
};

class TSaveDialog : public TFileDialog {
  public:
    TSaveDialog() : TFileDialog(TFileDialogKind::kSave) {}
};

}  // namespace vcl
