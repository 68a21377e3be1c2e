#pragma once

#include <QLineEdit>

namespace vcl {

// A one-line edit that takes a file dropped from the file manager as its whole text, the file's
// full name. Anything else dropped is handled as by any edit.
class TEdit : public QLineEdit {
  public:
    explicit TEdit(QWidget* parent) : QLineEdit(parent) {}

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

}  // namespace vcl
