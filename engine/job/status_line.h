#pragma once

#include <string_view>

namespace binquelm {

// How soon a status text must reach the screen. A conversion holds the only thread, so a text
// shown without a repaint becomes visible only once the conversion is over.
enum class Repaint { kNone, kStatusLine, kWindow };

// The one line of text on which a running conversion reports. The engine reports through this
// and nothing else; it never prints.
class StatusLine {
  public:
    virtual ~StatusLine() = default;

    void Show(std::string_view text) { Display(text, Repaint::kNone); }
    void ShowAndRepaintLine(std::string_view text) { Display(text, Repaint::kStatusLine); }
    void ShowAndRepaintWindow(std::string_view text) { Display(text, Repaint::kWindow); }

    // Called for every text, repeats included, often once per line of a conversion: an
    // implementation must keep it cheap.
    virtual void Display(std::string_view text, Repaint repaint) = 0;
};

// Shows nothing: for a job that reports nowhere, and for a read made only to check a text.
class SilentStatusLine final : public StatusLine {
  public:
    void Display(std::string_view, Repaint) override {}
};

}  // namespace binquelm
