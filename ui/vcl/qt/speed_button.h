#pragma once

#include <QIcon>
#include <QToolButton>

namespace vcl::qt {

// A raised button showing a small picture; it takes no keyboard focus.
class SpeedButton : public QToolButton {
  public:
    SpeedButton(const QIcon& glyph, QWidget* parent);
};

}  // namespace vcl::qt
