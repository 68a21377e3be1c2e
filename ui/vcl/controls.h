#pragma once

// The controls the two windows are made of. Text is UTF-8; positions and sizes are in the designed
// pixels (96 per inch), relative to the parent's client area. What stands behind each control on
// screen is the backend's: Qt Widgets (vcl/qt) or plain Win32 controls (vcl/win32).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "geometry.h"
#include "picture.h"

namespace vcl {

class TWinControl;

class TControl {
  public:
    struct Native;  // the platform's side, defined by the backend

    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;
    virtual ~TControl();

    bool Visible() const;
    void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }

    TBounds BoundsRect() const;

    bool Focused() const;
    void SetFocus();

    Native& native() const { return *native_; }

  protected:
    TControl();
    std::unique_ptr<Native> native_;
};

// A control that holds others: a form or a group box. It owns the controls created on it, for
// its own life.
class TWinControl : public TControl {
  public:
    ~TWinControl() override;
    void Adopt(TControl* control) { owned_.emplace_back(control); }
    // The controls created on it, first created first.
    const std::vector<std::unique_ptr<TControl>>& Controls() const { return owned_; }

  private:
    std::vector<std::unique_ptr<TControl>> owned_;
};

// A caption of one line. It shows its whole caption, growing beyond its designed width where the
// font at hand is wider than the designed one.
class TLabel : public TControl {
  public:
    TLabel(TWinControl& parent, const TBounds& designed, std::string_view caption);
    std::string Caption() const;
};

// A one-line edit. A file dropped on it from the file manager becomes its whole text.
class TEdit : public TControl {
  public:
    TEdit(TWinControl& parent, const TBounds& bounds);
    std::string Text() const;
    void SetText(std::string_view text);
};

// A push button; Enter presses it when it has the keyboard focus. Escape presses a cancel button
// wherever the focus is on its form.
class TButton : public TControl {
  public:
    TButton(TWinControl& parent, const TBounds& bounds, std::string_view caption);
    std::string Caption() const;
    // Presses the button as the user would.
    void Click();

    bool Cancel() const { return cancel_; }
    void SetCancel(bool cancel) { cancel_ = cancel; }

    std::function<void()> OnClick;

  private:
    bool cancel_ = false;
};

// A raised button showing a 16 x 16 picture (greyed when disabled); it takes no keyboard focus.
class TSpeedButton : public TControl {
  public:
    TSpeedButton(TWinControl& parent, const TBounds& bounds, const TPicture& glyph);
    void Click();

    std::function<void()> OnClick;
};

// A check box. It shows its whole caption, growing beyond its designed width where needed.
class TCheckBox : public TControl {
  public:
    TCheckBox(TWinControl& parent, const TBounds& designed, std::string_view caption);
    std::string Caption() const;
    bool Checked() const;
    void SetChecked(bool checked);
};

// A frame with a caption around other controls.
class TGroupBox : public TWinControl {
  public:
    TGroupBox(TWinControl& parent, const TBounds& bounds, std::string_view caption);
    std::string Caption() const;
};

// A framed group of radio buttons in one column, sharing the inside below the caption evenly. No
// item is chosen (ItemIndex -1) until the user chooses one; OnClick runs only when the choice
// changes. Only the chosen item is a tab stop, so the group takes no keyboard focus from Tab while
// nothing is chosen.
class TRadioGroup : public TControl {
  public:
    TRadioGroup(TWinControl& parent, const TBounds& bounds, std::string_view caption,
                const std::vector<std::string>& items);
    std::string Caption() const;
    int ItemCount() const { return static_cast<int>(items_.size()); }
    const std::string& ItemText(int index) const { return items_.at(index); }

    int ItemIndex() const { return item_index_; }
    // Choosing another item runs OnClick, as a click on it would.
    void SetItemIndex(int index);

    std::function<void()> OnClick;

    // Called by the platform when the user has chosen an item.
    void ItemChosen(int index);

  private:
    void CheckNatively(int index);  // -1: none checked
    void UpdateTabStop();

    std::vector<std::string> items_;
    int item_index_ = -1;
};

// Lays out the items of a radio group of the given height whose caption is caption_height high:
// the items share the inside below the caption evenly, as the designed layout assumes; what does
// not divide goes half above them:
//   | caption + 1 + (inside % n) / 2 | item 0 | ... | item n-1 | at least 5 at the foot |
// where inside = height - caption - 5 and every item is inside / n high. The bounds are relative
// to the group.
std::vector<TBounds> RadioItemBounds(const TSize& group, int caption_height, int count);

}  // namespace vcl
