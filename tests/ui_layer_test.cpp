// The thin layer under the two windows: what the forms expect of their platform.

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QRadioButton>
#include <QTest>
#include <stdexcept>
#include <vector>

#include "io_error.h"
#include "ui_test_support.h"
#include "vcl/application.h"
#include "vcl/file_dialogs.h"
#include "vcl/form_position.h"
#include "vcl/radio_group.h"
#include "vcl/status_label.h"

namespace vcl {
namespace {

TEST(TitleFromExecutableName, CutsAtTheFirstFullStopAndLowersAllButTheFirstCharacter) {
    struct Case {
        const char* path;
        const char* title;
    };
    const Case cases[] = {
        {"/usr/local/bin/binquelm", "binquelm"},
        {"/opt/BINQUELM.EXE", "Binquelm"},
        {"C:/Tools/BinQuelm.v2.exe", "Binquelm"},
        {"/home/u/My Tool", "My tool"},
        {"./x", "x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TitleFromExecutableName(c.path), c.title) << c.path;
}

TEST(NameFiltersFromFilterString, ShowsEachDescriptionAndMatchesByItsPatterns) {
    struct Case {
        const char* filter;
        QStringList name_filters;
    };
    const Case cases[] = {
        {"Binary files (*.bin)|*.bin|All files (*.*)|*.*",
         {"Binary files (*.bin) (*.bin)", "All files (*.*) (*)"}},
        {"Images|*.bin;*.rom|Anything|*.*", {"Images (*.bin *.rom)", "Anything (*)"}},
        {"Odd|*.x|Missing pattern", {"Odd (*.x)"}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NameFiltersFromFilterString(c.filter), c.name_filters) << c.filter;
}

TEST(CentredPosition, CentresByOuterSizesAndKeepsOnScreen) {
    struct Case {
        QRect owner;
        QSize outer;
        QPoint expected;
    };
    const Case cases[] = {
        {{192, 114, 249, 325}, {223, 171}, {205, 191}},
        {{0, 0, 100, 100}, {51, 51}, {24, 24}},    // halves truncate
        {{10, 10, 100, 100}, {300, 50}, {0, 35}},  // negative becomes 0
        {{-500, -400, 249, 325}, {223, 171}, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CentredPosition(c.owner, c.outer), c.expected);
}

TEST(TRadioGroup, NothingChosenUntilTheUserChoosesAndClickOnlyOnAChange) {
    QWidget window;
    TRadioGroup group("Group", {"a", "b", "c"}, &window);
    group.setGeometry(0, 0, 150, 90);
    int clicks = 0;
    group.SetOnClick([&] { ++clicks; });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(group.ItemIndex(), -1);
    for (int i = 0; i < group.ItemCount(); ++i)
        EXPECT_FALSE(group.Item(i)->focusPolicy() & Qt::TabFocus) << i;

    binquelm::testing::ClickItem(&group, 1);
    binquelm::testing::ClickItem(&group, 1);
    EXPECT_EQ(group.ItemIndex(), 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(group.Item(1)->focusPolicy() & Qt::TabFocus);

    group.SetItemIndex(2);
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(group.Item(1)->focusPolicy() & Qt::TabFocus);
    group.SetItemIndex(-1);
    EXPECT_EQ(group.ItemIndex(), -1);
    EXPECT_FALSE(group.Item(2)->isChecked());
    EXPECT_EQ(clicks, 3);
}

TEST(TRadioGroup, SharesTheInsideBelowTheCaptionEvenly) {
    QWidget window;
    TRadioGroup group("Group", {"a", "b", "c", "d"}, &window);
    group.setGeometry(24, 16, 193, 105);
    window.show();
    const int caption = QFontMetrics(group.font()).height();
    const int inside = 105 - caption - 5;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(group.Item(i)->geometry(),
                  QRect(8, caption + 1 + (inside % 4) / 2 + i * (inside / 4), 183, inside / 4))
            << i;
    }
}

// Counts the label's paints and what they showed.
class StatusLabelTest : public ::testing::Test {
  protected:
    StatusLabelTest() : label(&window) {
        label.setGeometry(8, 272, 225, 13);
        window.resize(241, 298);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        label.installEventFilter(&recorder);
    }

    struct Recorder : QObject {
        std::vector<QString> painted;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Paint)
                painted.push_back(static_cast<TStatusLabel*>(watched)->Caption());
            return false;
        }
    };

    QWidget window;
    TStatusLabel label;
    Recorder recorder;
};

TEST_F(StatusLabelTest, PaintsAtOnceWhenAskedAndNotAgainForTheSameText) {
    label.ShowAndRepaintLine("Обработано 1 строк");
    EXPECT_EQ(recorder.painted, std::vector<QString>{"Обработано 1 строк"});
    for (int i = 0; i < 1000; ++i) {
        label.ShowAndRepaintWindow("Обработано 1 строк");
        label.ShowAndRepaintLine("Обработано 1 строк");
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder.painted.size(), 1u);
}

TEST_F(StatusLabelTest, SpacesRepaintsButAlwaysShowsTheLastText) {
    for (int i = 1; i <= 100000; ++i)
        label.ShowAndRepaintLine("Обработано " + std::to_string(i) + " строк");
    label.Show("Готово!");
    EXPECT_LT(recorder.painted.size(), 1000u);  // 100000 texts in far less than 1000 frames
    ASSERT_FALSE(recorder.painted.empty());
    EXPECT_EQ(recorder.painted.front(), "Обработано 1 строк");
    EXPECT_NE(recorder.painted.back(), "Готово!");  // shown without a repaint...
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder.painted.back(), "Готово!");  // ...it appears with the event loop
    EXPECT_EQ(label.Caption(), "Готово!");
}

TEST_F(StatusLabelTest, AWindowRepaintPaintsTheWholeWindow) {
    struct WindowPaints : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) ++count;
            return false;
        }
    } window_paints;
    window.installEventFilter(&window_paints);
    label.ShowAndRepaintWindow("Подождите...");
    EXPECT_EQ(window_paints.count, 1);
    EXPECT_EQ(recorder.painted, std::vector<QString>{"Подождите..."});
}

using ErrorBox = binquelm::testing::FormsTest;

TEST_F(ErrorBox, ShowsAFailureEscapingAHandlerWithAFullStopRule) {
    Application->RunHandler([] { throw binquelm::IoError(binquelm::io_code::kAccessDenied); });
    Application->RunHandler([] { throw std::runtime_error("Stopped!"); });
    Application->RunHandler([] { throw binquelm::IoError(binquelm::io_code::kDiskFull); });
    ASSERT_EQ(error_boxes.size(), 3u);
    EXPECT_EQ(error_boxes[0].text, "File access denied.");
    EXPECT_EQ(error_boxes[1].text, "Stopped!");
    EXPECT_EQ(error_boxes[2].text, "I/O error 112.");
    for (const auto& box : error_boxes) {
        EXPECT_EQ(box.title, Application->Title());
        EXPECT_EQ(box.icon, QMessageBox::Critical);
        EXPECT_EQ(box.buttons, QMessageBox::Ok);
    }
}

}  // namespace
}  // namespace vcl
