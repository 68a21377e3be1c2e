// The thin layer under the two windows: its backend-neutral rules, and what every backend must
// give the forms. The same tests run on every backend.

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "forms_test.h"
#include "io/io_error.h"
#include "vcl/application.h"
#include "vcl/controls.h"
#include "vcl/dialogs.h"
#include "vcl/geometry.h"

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
        {"C:\\Program Files\\BINQUELM.EXE", "Binquelm"},
        {"/home/u/My Tool", "My tool"},
        {"/home/u/ПРОГРАММА.exe", "Программа"},
        {"./x", "x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TitleFromExecutableName(c.path), c.title) << c.path;
}

TEST(ParseFilter, GivesEachDescriptionWithItsPatterns) {
    struct Case {
        const char* filter;
        std::vector<TFilterPair> pairs;
    };
    const Case cases[] = {
        {"Binary files (*.bin)|*.bin|All files (*.*)|*.*",
         {{"Binary files (*.bin)", {"*.bin"}}, {"All files (*.*)", {"*.*"}}}},
        {"Images|*.bin; *.rom|Anything|*.*",
         {{"Images", {"*.bin", "*.rom"}}, {"Anything", {"*.*"}}}},
        {"Odd|*.x|Missing pattern", {{"Odd", {"*.x"}}}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseFilter(c.filter), c.pairs) << c.filter;
}

TEST(CentredPosition, CentresByOuterSizesAndKeepsOnScreen) {
    struct Case {
        TBounds owner;
        TSize outer;
        TPoint expected;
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

TEST(RadioItemBounds, ShareTheInsideBelowTheCaptionEvenly) {
    const int caption = 13;
    const int inside = 105 - caption - 5;
    const std::vector<TBounds> items = RadioItemBounds({193, 105}, caption, 4);
    ASSERT_EQ(items.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(items[i],
                  (TBounds{8, caption + 1 + (inside % 4) / 2 + i * (inside / 4), 183, inside / 4}))
            << i;
    }
}

TEST(TRadioGroup, NothingChosenUntilTheUserChoosesAndClickOnlyOnAChange) {
    TForm window("group", {0, 0}, {200, 120}, TBorderStyle::kSizeable);
    auto* group = new TRadioGroup(window, {0, 0, 150, 90}, "Group", {"a", "b", "c"});
    int clicks = 0;
    group->OnClick = [&] { ++clicks; };
    binquelm::testing::ShowAndActivate(window);
    EXPECT_EQ(group->ItemIndex(), -1);

    binquelm::testing::ClickItem(*group, 1);
    binquelm::testing::ClickItem(*group, 1);
    EXPECT_EQ(group->ItemIndex(), 1);
    EXPECT_EQ(clicks, 1);

    group->SetItemIndex(2);
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(binquelm::testing::ItemShownChecked(*group, 2));
    EXPECT_FALSE(binquelm::testing::ItemShownChecked(*group, 1));
    group->SetItemIndex(-1);
    EXPECT_EQ(group->ItemIndex(), -1);
    EXPECT_FALSE(binquelm::testing::ItemShownChecked(*group, 2));
    EXPECT_EQ(clicks, 3);
}

using ErrorBox = binquelm::testing::FormsTest;

TEST_F(ErrorBox, ShowsAFailureEscapingAHandlerWithAFullStopRule) {
    Application->RunHandler([] { throw binquelm::IoError(binquelm::io_code::kAccessDenied); });
    Application->RunHandler([] { throw std::runtime_error("Stopped!"); });
    Application->RunHandler([] { throw binquelm::IoError(binquelm::io_code::kDiskFull); });
    Application->RunHandler([] { throw 42; });
    ASSERT_EQ(error_boxes.size(), 4u);
    EXPECT_EQ(error_boxes[0].text, "File access denied.");
    EXPECT_EQ(error_boxes[1].text, "Stopped!");
    EXPECT_EQ(error_boxes[2].text, "I/O error 112.");
    EXPECT_EQ(error_boxes[3].text, "Unknown failure.");
    for (const auto& box : error_boxes)
        EXPECT_EQ(box.title, Application->Title());
}

}  // namespace
}  // namespace vcl
