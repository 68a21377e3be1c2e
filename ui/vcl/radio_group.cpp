#include "radio_group.h"

#include <QFontMetrics>
#include <QRadioButton>

#include "application.h"

namespace vcl {

namespace {

// The items share the inside below the caption evenly, as the designed layout assumes; what does
// not divide goes half above them:
//   | caption + 1 + (inside % n) / 2 | item 0 | ... | item n-1 | at least 5 at the foot |
// where inside = height - caption - 5 and every item is inside / n high.
constexpr int kItemLeft = 8;
constexpr int kSideMargins = 10;
constexpr int kFootMargin = 5;

}  // namespace

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent) {
    group_.setExclusive(true);
    for (int index = 0; index < items.size(); ++index) {
        auto* item = new QRadioButton(items[index], this);
        item->setFocusPolicy(Qt::ClickFocus);
        group_.addButton(item, index);
        items_.push_back(item);
    }
    QObject::connect(&group_, &QButtonGroup::idToggled, this, [this](int index, bool checked) {
        if (checked) Chosen(index);
    });
    ArrangeItems();
}

void TRadioGroup::SetItemIndex(int index) {
    if (index < 0 || index >= ItemCount()) index = -1;
    if (index == item_index_) return;
    if (index >= 0) {
        items_[index]->setChecked(true);  // reaches Chosen through the group
        return;
    }
    group_.setExclusive(false);  // an exclusive group will not let its last item go
    items_[item_index_]->setChecked(false);
    group_.setExclusive(true);
    items_[item_index_]->setFocusPolicy(Qt::ClickFocus);
    item_index_ = -1;
    if (on_click_) Application->RunHandler(on_click_);
}

void TRadioGroup::Chosen(int index) {
    if (index == item_index_) return;
    if (item_index_ >= 0) items_[item_index_]->setFocusPolicy(Qt::ClickFocus);
    items_[index]->setFocusPolicy(Qt::StrongFocus);
    item_index_ = index;
    if (on_click_) Application->RunHandler(on_click_);
}

void TRadioGroup::resizeEvent(QResizeEvent* event) {
    QGroupBox::resizeEvent(event);
    ArrangeItems();
}

void TRadioGroup::changeEvent(QEvent* event) {
    QGroupBox::changeEvent(event);
    if (event->type() == QEvent::FontChange) ArrangeItems();
}

void TRadioGroup::ArrangeItems() {
    if (items_.empty()) return;
    const int count = ItemCount();
    const int caption_height = QFontMetrics(font()).height();
    const int inside = height() - caption_height - kFootMargin;
    const int item_height = inside / count;
    const int top = caption_height + 1 + (inside % count) / 2;
    for (int index = 0; index < count; ++index) {
        items_[index]->setGeometry(kItemLeft, top + index * item_height, width() - kSideMargins,
                                   item_height);
    }
}

}  // namespace vcl
