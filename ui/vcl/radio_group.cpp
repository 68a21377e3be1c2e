/*
 * Divides a radio group's frame into equal rows for its items, and keeps the chosen index, running
 * the click handler only on a change.
 */
#include "application.h"
#include "controls.h"

namespace vcl {

namespace {

constexpr int kItemLeft = 8;
constexpr int kSideMargins = 10;
constexpr int kFootMargin = 5;

}  // namespace

std::vector<TBounds> RadioItemBounds(const TSize& group, int caption_height, int count) {
    std::vector<TBounds> items;
    if (count <= 0) return items;
    const int inside = group.height - caption_height - kFootMargin;
    const int item_height = inside / count;
    // With height 107, caption 13 and three items, inside is 89 and rows are 29 high; half the
    // remainder of 2 puts the first at 15.
    const int top = caption_height + 1 + (inside % count) / 2;
    for (int index = 0; index < count; ++index) {
        items.push_back(
            {kItemLeft, top + index * item_height, group.width - kSideMargins, item_height});
    }
    return items;
}

void TRadioGroup::SetItemIndex(int index) {
    if (index < 0 || index >= ItemCount()) index = -1;
    if (index == item_index_) return;
    CheckNatively(index);
    ItemChosen(index);
}

void TRadioGroup::ItemChosen(int index) {
    if (index == item_index_) return;
    // Stored before the handler runs, so that the handler reads the new choice.
    item_index_ = index;
    UpdateTabStop();
    if (OnClick) Application->RunHandler(OnClick);
}

}  // namespace vcl
