#include "forms.h"

namespace vcl {

namespace {

TButton* VisibleCancelButtonIn(const TWinControl& parent) {
    for (const auto& control : parent.Controls()) {
        if (!control->Visible()) continue;
        if (auto* button = dynamic_cast<TButton*>(control.get()); button && button->Cancel())
            return button;
        if (const auto* inner = dynamic_cast<const TWinControl*>(control.get())) {
            if (TButton* button = VisibleCancelButtonIn(*inner)) return button;
        }
    }
    return nullptr;
}

}  // namespace

TButton* TForm::CancelButton() const {
    return VisibleCancelButtonIn(*this);
}

}  // namespace vcl
