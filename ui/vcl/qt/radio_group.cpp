#include "radio_group.h"

#include <QFontMetrics>
#include <QRadioButton>

#include "../controls.h"
#include "native.h"

namespace vcl::qt {

RadioGroupBox::RadioGroupBox(TRadioGroup& group, const QString& caption, const QStringList& items,
                             QWidget* parent)
    : QGroupBox(caption, parent) {
    group_.setExclusive(true);
    for (int index = 0; index < items.size(); ++index) {
        auto* item = new QRadioButton(items[index], this);
        item->setFocusPolicy(Qt::ClickFocus);
        group_.addButton(item, index);
        items_.push_back(item);
    }
    QObject::connect(&group_, &QButtonGroup::idToggled, this, [&group](int index, bool checked) {
        if (checked) group.ItemChosen(index);
    });
    ArrangeItems();
}

void RadioGroupBox::Check(int index) {
    if (index >= 0) {
        const QSignalBlocker quiet(group_);
        items_[index]->setChecked(true);
        return;
    }
    QAbstractButton* checked = group_.checkedButton();
    if (checked == nullptr) return;
    group_.setExclusive(false);  // an exclusive group will not let its last item go
    checked->setChecked(false);
    group_.setExclusive(true);
}

void RadioGroupBox::resizeEvent(QResizeEvent* event) {
    QGroupBox::resizeEvent(event);
    ArrangeItems();
}

void RadioGroupBox::changeEvent(QEvent* event) {
    QGroupBox::changeEvent(event);
    if (event->type() == QEvent::FontChange) ArrangeItems();
}

void RadioGroupBox::ArrangeItems() {
    const std::vector<TBounds> bounds = RadioItemBounds(
        {width(), height()}, QFontMetrics(font()).height(), static_cast<int>(items_.size()));
    for (std::size_t index = 0; index < items_.size(); ++index) {
        const TBounds& b = bounds[index];
        items_[index]->setGeometry(b.left, b.top, b.width, b.height);
    }
}

QRadioButton* RadioItem(const TRadioGroup& group, int index) {
    return As<RadioGroupBox>(group)->Item(index);
}

}  // namespace vcl::qt

namespace vcl {

TRadioGroup::TRadioGroup(TWinControl& parent, const TBounds& bounds, std::string_view caption,
                         const std::vector<std::string>& items)
    : items_(items) {
    QStringList texts;
    for (const std::string& item : items)
        texts << qt::ToQString(item);
    auto* box = new qt::RadioGroupBox(*this, qt::ToQString(caption), texts, qt::WidgetOf(parent));
    box->setGeometry(bounds.left, bounds.top, bounds.width, bounds.height);
    native_->widget = box;
    parent.Adopt(this);
}

std::string TRadioGroup::Caption() const {
    return qt::ToUtf8(qt::As<QGroupBox>(*this)->title());
}

void TRadioGroup::CheckNatively(int index) {
    qt::As<qt::RadioGroupBox>(*this)->Check(index);
}

void TRadioGroup::UpdateTabStop() {
    auto* box = qt::As<qt::RadioGroupBox>(*this);
    for (int index = 0; index < box->ItemCount(); ++index)
        box->Item(index)->setFocusPolicy(index == item_index_ ? Qt::StrongFocus : Qt::ClickFocus);
}

}  // namespace vcl
