#pragma once

#include <QIcon>
#include <QToolButton>

namespace vcl {

// A raised button showing a small picture; it takes no keyboard focus.
class TSpeedButton : public QToolButton {
  public:
    TSpeedButton(const QIcon& glyph, QWidget* parent);
};

}  // namespace vcl
