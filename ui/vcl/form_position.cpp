#include "form_position.h"

#include <QWidget>
#include <algorithm>

namespace vcl {

QPoint CentredPosition(const QRect& owner, const QSize& outer) {
    const int left = owner.left() + (owner.width() - outer.width()) / 2;
    const int top = owner.top() + (owner.height() - outer.height()) / 2;
    return {std::max(left, 0), std::max(top, 0)};
}

void CentreOver(QWidget& form, const QWidget& owner) {
    const QRect owner_frame = owner.frameGeometry();
    QSize outer = form.frameGeometry().size();
    if (outer == form.size()) outer += owner_frame.size() - owner.size();  // no frame known yet
    form.move(CentredPosition(owner_frame, outer));
}

}  // namespace vcl
