#pragma once

#include <QButtonGroup>
#include <QGroupBox>
#include <QStringList>
#include <functional>
#include <vector>

class QRadioButton;

namespace vcl {

// A framed group of radio buttons in one column. No item is chosen (ItemIndex -1) until the user
// chooses one; the click handler runs only when the choice changes. Only the chosen item is a tab
// stop, so the group takes no keyboard focus from Tab while nothing is chosen.
class TRadioGroup : public QGroupBox {
  public:
    TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent);

    int ItemIndex() const { return item_index_; }
    // Choosing another item runs the click handler, as a click on it would.
    void SetItemIndex(int index);
    void SetOnClick(std::function<void()> handler) { on_click_ = std::move(handler); }

    QRadioButton* Item(int index) const { return items_.at(index); }
    int ItemCount() const { return static_cast<int>(items_.size()); }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void ArrangeItems();
    void Chosen(int index);

    QButtonGroup group_;
    std::vector<QRadioButton*> items_;
    int item_index_ = -1;
    std::function<void()> on_click_;
};

}  // namespace vcl
