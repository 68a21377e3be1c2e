// What the Qt backend of the layer must do beyond the shared tests: radio items as tab stops and
// laid out by the font, and a status label that paints at once but not needlessly.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFontMetrics>
#include <QRadioButton>
#include <QTest>
#include <string>
#include <vector>

#include "forms_test.h"
#include "vcl/forms.h"
#include "vcl/qt/native.h"
#include "vcl/status_label.h"

namespace vcl {
namespace {

using qt::RadioItem;
using qt::WidgetOf;

TEST(QtRadioGroup, OnlyTheChosenItemIsATabStop) {
    TForm window("group", {0, 0}, {200, 120}, TBorderStyle::kSizeable);
    auto* group = new TRadioGroup(window, {0, 0, 150, 90}, "Group", {"a", "b", "c"});
    binquelm::testing::ShowAndActivate(window);
    for (int i = 0; i < group->ItemCount(); ++i)
        EXPECT_FALSE(RadioItem(*group, i)->focusPolicy() & Qt::TabFocus) << i;
    binquelm::testing::ClickItem(*group, 1);
    EXPECT_TRUE(RadioItem(*group, 1)->focusPolicy() & Qt::TabFocus);
    group->SetItemIndex(2);
    EXPECT_FALSE(RadioItem(*group, 1)->focusPolicy() & Qt::TabFocus);
    EXPECT_TRUE(RadioItem(*group, 2)->focusPolicy() & Qt::TabFocus);
}

TEST(QtRadioGroup, LaysItsItemsOutBelowACaptionOfTheFontsHeight) {
    TForm window("group", {0, 0}, {241, 298}, TBorderStyle::kSizeable);
    auto* group = new TRadioGroup(window, {24, 16, 193, 105}, "Group", {"a", "b", "c", "d"});
    WidgetOf(window)->show();
    const int caption = QFontMetrics(WidgetOf(*group)->font()).height();
    const std::vector<TBounds> expected = RadioItemBounds({193, 105}, caption, 4);
    for (int i = 0; i < 4; ++i) {
        const TBounds& b = expected[i];
        EXPECT_EQ(RadioItem(*group, i)->geometry(), QRect(b.left, b.top, b.width, b.height)) << i;
    }
}

// Counts the label's paints and what they showed.
class StatusLabelTest : public ::testing::Test {
  protected:
    StatusLabelTest() : window("status", {0, 0}, {241, 298}, TBorderStyle::kSizeable) {
        label = new TStatusLabel(window, {8, 272, 225, 13});
        WidgetOf(window)->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(WidgetOf(window)));
        QCoreApplication::processEvents();
        WidgetOf(*label)->installEventFilter(&recorder);
    }

    struct Recorder : QObject {
        TStatusLabel* label = nullptr;
        std::vector<std::string> painted;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) painted.push_back(label->Caption());
            return false;
        }
    };

    TForm window;
    TStatusLabel* label;
    Recorder recorder;

    void SetUp() override { recorder.label = label; }
};

TEST_F(StatusLabelTest, PaintsAtOnceWhenAskedAndNotAgainForTheSameText) {
    label->ShowAndRepaintLine("Обработано 1 строк");
    EXPECT_EQ(recorder.painted, std::vector<std::string>{"Обработано 1 строк"});
    for (int i = 0; i < 1000; ++i) {
        label->ShowAndRepaintWindow("Обработано 1 строк");
        label->ShowAndRepaintLine("Обработано 1 строк");
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder.painted.size(), 1u);
}

TEST_F(StatusLabelTest, SpacesRepaintsButAlwaysShowsTheLastText) {
    for (int i = 1; i <= 100000; ++i)
        label->ShowAndRepaintLine("Обработано " + std::to_string(i) + " строк");
    label->Show("Готово!");
    EXPECT_LT(recorder.painted.size(), 1000u);  // 100000 texts in far less than 1000 frames
    ASSERT_FALSE(recorder.painted.empty());
    EXPECT_EQ(recorder.painted.front(), "Обработано 1 строк");
    EXPECT_NE(recorder.painted.back(), "Готово!");  // shown without a repaint...
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder.painted.back(), "Готово!");  // ...it appears with the event loop
    EXPECT_EQ(label->Caption(), "Готово!");
}

TEST_F(StatusLabelTest, AWindowRepaintPaintsTheWholeWindow) {
    struct WindowPaints : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) ++count;
            return false;
        }
    } window_paints;
    WidgetOf(window)->installEventFilter(&window_paints);
    label->ShowAndRepaintWindow("Подождите...");
    EXPECT_EQ(window_paints.count, 1);
    EXPECT_EQ(recorder.painted, std::vector<std::string>{"Подождите..."});
}

}  // namespace
}  // namespace vcl
