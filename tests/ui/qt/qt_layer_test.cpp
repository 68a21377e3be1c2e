// What the Qt backend of the layer must do beyond the shared tests: radio items as tab stops and
// laid out by the font, and a display that cannot be opened told by its name.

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
#include "vcl/qt/start_messages.h"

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

TEST(QtStartMessages, TellADisplayThatCannotBeOpenedByItsName) {
    qputenv("WAYLAND_DISPLAY", "wayland-7");
    struct Case {
        const char* message;  // as Qt's platforms say it
        const char* display;  // empty: the message tells of no display
    };
    const Case cases[] = {
        {"could not connect to display :99", "the X display :99"},
        {"could not connect to display localhost:10.0", "the X display localhost:10.0"},
        {"could not connect to display ", "an X display (DISPLAY is not set)"},
        {"Failed to create wl_display (No such file or directory)",
         "the Wayland display wayland-7"},
        {"Could not load the Qt platform plugin \"xcb\" in \"\" even though it was found.", ""},
        {"QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-root'", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qt::StartMessages::UnopenedDisplay(c.message), c.display) << c.message;
    qunsetenv("WAYLAND_DISPLAY");
    EXPECT_EQ(qt::StartMessages::UnopenedDisplay("Failed to create wl_display"),
              "the Wayland display wayland-0");

    EXPECT_EQ(qt::StartMessages::Reason({"the X display :99"}),
              "cannot open the X display :99: no desktop session answers there, or it does not "
              "let this user in. The command line does the same conversions: binquelm-cli --help");
    EXPECT_TRUE(qt::StartMessages::Reason({"the Wayland display wayland-0", "the X display :0"})
                    .starts_with("cannot open the Wayland display wayland-0 nor the X display "
                                 ":0: no desktop session answers there"));
}

}  // namespace
}  // namespace vcl
