#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace vcl {

// The outer top-left of a form of outer size `outer` centred over a window whose outer bounds are
// `owner`; a negative coordinate becomes 0.
QPoint CentredPosition(const QRect& owner, const QSize& outer);

// Moves form, frame included, to the middle of owner. A form never shown yet has no frame of its
// own; it is taken to get the same frame as owner.
void CentreOver(QWidget& form, const QWidget& owner);

}  // namespace vcl
