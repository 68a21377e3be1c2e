#include "Unit2.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <algorithm>

#include "Unit1.h"
#include "vcl/application.h"
#include "vcl/form_position.h"

TForm2* Form2 = nullptr;

namespace {

constexpr QSize kClientSize(215, 144);

// At least the designed size, wide enough for the whole caption in the font at hand.
QCheckBox* NewCheckBox(const QString& caption, const QRect& designed, QWidget* parent) {
    auto* box = new QCheckBox(caption, parent);
    box->setGeometry(designed);
    box->resize(std::max(designed.width(), box->sizeHint().width()), designed.height());
    return box;
}

}  // namespace

TForm2::TForm2()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle("Опции \"сжатия\"");
    setFixedSize(kClientSize);

    GroupBox1 = new QGroupBox("Не выводить коды 0xFF:", this);
    GroupBox1->setGeometry(16, 8, 185, 81);
    CheckBox1 = NewCheckBox("в конце сегментов", QRect(8, 24, 121, 17), GroupBox1);
    CheckBox1->setChecked(true);
    CheckBox2 = NewCheckBox("в конце строк", QRect(8, 48, 121, 17), GroupBox1);
    Button1 = new QPushButton("Закрыть", this);
    Button1->setGeometry(120, 104, 81, 25);
    Button1->setAutoDefault(true);

    setTabOrder(CheckBox1, CheckBox2);
    setTabOrder(CheckBox2, Button1);
    vcl::OnEvent(Button1, &QPushButton::clicked, [this] { Button1Click(); });
}

void TForm2::Button1Click() {
    hide();
}

void TForm2::setVisible(bool visible) {
    // The first time it shows, the dialog is centred over the main window; afterwards it shows
    // where the user left it.
    if (visible && !placed_ && Form1 != nullptr) {
        vcl::CentreOver(*this, *Form1);
        placed_ = true;
    }
    QWidget::setVisible(visible);
}
