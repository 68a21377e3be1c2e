#include "file_dialogs.h"

namespace vcl {

namespace {

constexpr QChar kFilterSeparator = '|';
constexpr QChar kPatternSeparator = ';';
constexpr const char* kEveryFilePattern = "*.*";
constexpr const char* kAnyNamePattern = "*";  // what "*.*" means in a filter string

FileDialogRunner& Runner() {
    static FileDialogRunner runner;
    return runner;
}

std::optional<QString> RunModally(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().first();
}

}  // namespace

QStringList NameFiltersFromFilterString(const QString& filter) {
    const QStringList parts = filter.split(kFilterSeparator);
    QStringList name_filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(kPatternSeparator, Qt::SkipEmptyParts);
        for (QString& pattern : patterns) {
            pattern = pattern.trimmed();
            if (pattern == kEveryFilePattern) pattern = kAnyNamePattern;
        }
        // The dialog hides the last bracketed part of each name filter and matches by it, so the
        // description is shown whole, brackets of its own included.
        name_filters << parts[i] + " (" + patterns.join(' ') + ")";
    }
    return name_filters;
}

void SetFileDialogRunner(FileDialogRunner runner) {
    Runner() = std::move(runner);
}

bool TFileDialog::Execute(QWidget* owner) {
    QFileDialog dialog(owner);
    dialog.setAcceptMode(mode_);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    if (!filter_.isEmpty()) dialog.setNameFilters(NameFiltersFromFilterString(filter_));
    if (!file_name_.isEmpty()) dialog.selectFile(file_name_);

    const std::optional<QString> chosen = Runner() ? Runner()(dialog) : RunModally(dialog);
    if (!chosen) return false;
    file_name_ = *chosen;
    return true;
}

}  // namespace vcl
