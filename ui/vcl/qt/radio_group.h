#pragma once

#include <QButtonGroup>
#include <QGroupBox>
#include <vector>

class QRadioButton;

namespace vcl {
class TRadioGroup;
}

namespace vcl::qt {

// The frame and the radio buttons of a TRadioGroup, laid out by RadioItemBounds.
class RadioGroupBox : public QGroupBox {
  public:
    RadioGroupBox(TRadioGroup& group, const QString& caption, const QStringList& items,
                  QWidget* parent);

    QRadioButton* Item(int index) const { return items_.at(index); }
    int ItemCount() const { return static_cast<int>(items_.size()); }
    // Checks item index, or none for -1, without telling anyone.
    void Check(int index);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void ArrangeItems();

    QButtonGroup group_;
    std::vector<QRadioButton*> items_;
};

}  // namespace vcl::qt
