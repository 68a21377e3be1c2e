#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "controls.h"

namespace vcl {

enum class TBorderStyle {
    kSizeable,  // a main window: sizing border, minimise and maximise
    kDialog,    // fixed size, close box only
};

// A top-level window. Its bounds are the outer ones, frame included, on the screen. Closing a form
// that is not the main form only hides it; closing the main form ends the program.
class TForm : public TWinControl {
  public:
    TForm(std::string_view caption, const TPoint& position, const TSize& client_size,
          TBorderStyle style);

    std::string Caption() const;
    TSize ClientSize() const;
    // Moves the form, frame included.
    void SetPosition(const TPoint& outer_top_left);
    // As the close box of the title bar does.
    void Close();

    // The order in which Tab visits the controls. A radio group is visited through its chosen
    // item only; controls left out are not visited.
    void SetTabOrder(const std::vector<TControl*>& order);

    // Called by the platform just before the form becomes visible, however it is shown.
    virtual void Showing() {}

    // The visible cancel button that Escape presses, on the form or in a group box of it; null
    // when it has none.
    TButton* CancelButton() const;

    const std::vector<TControl*>& TabOrder() const { return tab_order_; }

  private:
    std::vector<TControl*> tab_order_;
};

}  // namespace vcl
