#include "Unit2.h"

#include "Unit1.h"

TForm2* Form2 = nullptr;

namespace {

// Designed at 460, 114, a place never used: the dialog is centred over the main window first.
constexpr vcl::TPoint kDesignedPosition{460, 114};
constexpr vcl::TSize kClientSize{215, 144};

}  // namespace

TForm2::TForm2()
    : vcl::TForm("Опции \"сжатия\"", kDesignedPosition, kClientSize, vcl::TBorderStyle::kDialog) {
    GroupBox1 = new vcl::TGroupBox(*this, {16, 8, 185, 81}, "Не выводить коды 0xFF:");
    CheckBox1 = new vcl::TCheckBox(*GroupBox1, {8, 24, 121, 17}, "в конце сегментов");
    CheckBox1->SetChecked(true);
    CheckBox2 = new vcl::TCheckBox(*GroupBox1, {8, 48, 121, 17}, "в конце строк");
    Button1 = new vcl::TButton(*this, {120, 104, 81, 25}, "Закрыть");
    Button1->SetCancel(true);  // Escape closes the dialog

    SetTabOrder({CheckBox1, CheckBox2, Button1});
    Button1->OnClick = [this] { Button1Click(); };
}

void TForm2::Button1Click() {
    Hide();
}

void TForm2::Showing() {
    // The first time it shows, the dialog is centred over the main window; afterwards it shows
    // where the user left it.
    if (placed_ || Form1 == nullptr) return;
    SetPosition(vcl::CentredPosition(Form1->BoundsRect(), BoundsRect().Size()));
    placed_ = true;
}
