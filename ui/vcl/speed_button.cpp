/*
 * Sets up an icon-only tool button that keeps its frame at rest and leaves the focus where it was
 * when clicked.
 */
#include "speed_button.h"

namespace vcl {

namespace {

constexpr int kGlyphSize = 16;

}  // namespace

TSpeedButton::TSpeedButton(const QIcon& glyph, QWidget* parent) : QToolButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAutoRaise(false);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setIconSize(QSize(kGlyphSize, kGlyphSize));
    setIcon(glyph);
}

}  // namespace vcl
