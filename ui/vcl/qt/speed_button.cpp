/*
 * Builds an icon-only tool button; with auto-raise off, its frame is drawn even when the mouse is
 * elsewhere.
 */
#include "speed_button.h"

namespace vcl::qt {

namespace {

constexpr int kGlyphSize = 16;

}  // namespace

SpeedButton::SpeedButton(const QIcon& glyph, QWidget* parent) : QToolButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAutoRaise(false);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setIconSize(QSize(kGlyphSize, kGlyphSize));
    setIcon(glyph);
}

}  // namespace vcl::qt
