#pragma once

#include <QLineEdit>

namespace vcl::qt {

// A one-line edit that takes a file dropped from the file manager as its whole text, the file's
// full name. Anything else dropped is handled as by any edit.
class FileNameEdit : public QLineEdit {
  public:
    explicit FileNameEdit(QWidget* parent) : QLineEdit(parent) {}

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

}  // namespace vcl::qt
