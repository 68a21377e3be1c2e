// The status label on either backend: painted at once when asked, but not needlessly, and the
// last caption always shown.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "forms_test.h"
#include "vcl/application.h"
#include "vcl/forms.h"
#include "vcl/status_label.h"

namespace vcl {
namespace {

using binquelm::testing::PaintRecorder;

class StatusLabel : public ::testing::Test {
  protected:
    StatusLabel() : window("status", {0, 0}, {241, 298}, TBorderStyle::kSizeable) {
        label = new TStatusLabel(window, {8, 272, 225, 13});
        binquelm::testing::ShowAndActivate(window);
        Application->ProcessMessages();
        recorder.emplace(window, *label);
    }

    TForm window;
    TStatusLabel* label;
    std::optional<PaintRecorder> recorder;
};

TEST_F(StatusLabel, PaintsAtOnceWhenAskedAndNotAgainForTheSameText) {
    label->SetCaption("Обработано 1 строк", TRepaint::kLabel);
    EXPECT_EQ(recorder->label_paints, std::vector<std::string>{"Обработано 1 строк"});
    for (int i = 0; i < 1000; ++i) {
        label->SetCaption("Обработано 1 строк", TRepaint::kWindow);
        label->SetCaption("Обработано 1 строк", TRepaint::kLabel);
    }
    Application->ProcessMessages();
    EXPECT_EQ(recorder->label_paints.size(), 1u);
}

TEST_F(StatusLabel, SpacesRepaintsButAlwaysShowsTheLastText) {
    for (int i = 1; i <= 100000; ++i)
        label->SetCaption("Обработано " + std::to_string(i) + " строк", TRepaint::kLabel);
    label->SetCaption("Готово!");
    const std::vector<std::string>& painted = recorder->label_paints;
    EXPECT_LT(painted.size(), 1000u);  // 100000 texts in far less than 1000 frames
    ASSERT_FALSE(painted.empty());
    EXPECT_EQ(painted.front(), "Обработано 1 строк");
    EXPECT_NE(painted.back(), "Готово!");  // shown without a repaint...
    Application->ProcessMessages();
    EXPECT_EQ(painted.back(), "Готово!");  // ...it appears with the event loop
    EXPECT_EQ(label->Caption(), "Готово!");
}

TEST_F(StatusLabel, AWindowRepaintPaintsTheWholeWindow) {
    label->SetCaption("Подождите...", TRepaint::kWindow);
    EXPECT_EQ(recorder->window_paints, 1);
    EXPECT_EQ(recorder->label_paints, std::vector<std::string>{"Подождите..."});
}

}  // namespace
}  // namespace vcl
