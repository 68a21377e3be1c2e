#include "file_name_edit.h"

#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <optional>

namespace vcl::qt {

namespace {

// The full name of the first local file among the dropped items.
std::optional<QString> DroppedFileName(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls()) return std::nullopt;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) return QDir::toNativeSeparators(url.toLocalFile());
    }
    return std::nullopt;
}

}  // namespace

void FileNameEdit::dragEnterEvent(QDragEnterEvent* event) {
    if (DroppedFileName(event->mimeData())) {
        event->acceptProposedAction();
        return;
    }
    QLineEdit::dragEnterEvent(event);
}

void FileNameEdit::dragMoveEvent(QDragMoveEvent* event) {
    if (DroppedFileName(event->mimeData())) {
        event->acceptProposedAction();
        return;
    }
    QLineEdit::dragMoveEvent(event);
}

void FileNameEdit::dropEvent(QDropEvent* event) {
    if (const auto name = DroppedFileName(event->mimeData())) {
        setText(*name);
        event->acceptProposedAction();
        return;
    }
    QLineEdit::dropEvent(event);
}

}  // namespace vcl::qt
