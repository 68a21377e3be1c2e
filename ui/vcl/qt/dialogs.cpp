// File dialogs and pictures on Qt.

#include <QImage>
#include <QPixmap>

#include "../dialogs.h"
#include "../forms.h"
#include "../platform.h"
#include "native.h"

namespace vcl {

namespace {

constexpr const char* kEveryFilePattern = "*.*";
constexpr const char* kAnyNamePattern = "*";  // what "*.*" means in a filter string

qt::QtFileDialogRunner& QtRunner() {
    static qt::QtFileDialogRunner runner;
    return runner;
}

std::optional<QString> RunModally(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().first();
}

}  // namespace

namespace qt {

QImage ImageOf(const TPicture& picture) {
    QImage image(picture.width, picture.height, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x)
            image.setPixel(x, y, picture.At(x, y));
    }
    return image;
}

QStringList NameFiltersFromFilterString(std::string_view filter) {
    QStringList name_filters;
    for (const TFilterPair& pair : ParseFilter(filter)) {
        QStringList patterns;
        for (const std::string& pattern : pair.patterns)
            patterns << (pattern == kEveryFilePattern ? kAnyNamePattern : ToQString(pattern));
        // The dialog hides the last bracketed part of each name filter and matches by it, so the
        // description is shown whole, brackets of its own included.
        name_filters << ToQString(pair.description) + " (" + patterns.join(' ') + ")";
    }
    return name_filters;
}

void PrepareFileDialog(QFileDialog& dialog, const TFileDialogRequest& request) {
    dialog.setAcceptMode(request.kind == TFileDialogKind::kOpen ? QFileDialog::AcceptOpen
                                                                : QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    if (!request.filter.empty()) dialog.setNameFilters(NameFiltersFromFilterString(request.filter));
    if (!request.file_name.empty()) dialog.selectFile(ToQString(request.file_name));
}

void SetQtFileDialogRunner(QtFileDialogRunner runner) {
    QtRunner() = std::move(runner);
}

QIcon IconOf(const TPicture& picture, bool with_disabled_form) {
    QIcon icon(QPixmap::fromImage(ImageOf(picture)));
    if (with_disabled_form)
        icon.addPixmap(QPixmap::fromImage(ImageOf(Greyed(picture))), QIcon::Disabled);
    return icon;
}

}  // namespace qt

std::optional<std::string> platform::RunFileDialog(const TFileDialogRequest& request,
                                                   TForm& owner) {
    QFileDialog dialog(qt::WidgetOf(owner));
    qt::PrepareFileDialog(dialog, request);
    const std::optional<QString> chosen = QtRunner() ? QtRunner()(dialog) : RunModally(dialog);
    if (!chosen) return std::nullopt;
    return qt::ToUtf8(*chosen);
}

}  // namespace vcl
