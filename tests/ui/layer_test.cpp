// The thin layer under the two windows: its backend-neutral rules, and what every backend must
// give the forms. The same tests run on every backend.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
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
        // The main window's input filter: a description that lists its patterns in brackets.
        {"Firmware files (*.hex *.s19 *.elf *.bin)|*.hex;*.s19;*.elf;*.bin|Hex dumps (*.txt "
         "*.dump)|*.txt;*.dump|All files (*.*)|*.*",
         {{"Firmware files (*.hex *.s19 *.elf *.bin)", {"*.hex", "*.s19", "*.elf", "*.bin"}},
          {"Hex dumps (*.txt *.dump)", {"*.txt", "*.dump"}},
          {"All files (*.*)", {"*.*"}}}},
        // Empty patterns are left out, and a pair left with none with them (on Windows it would
        // end the list).
        {"Gaps|*.a;;*.b;|Blank| ; |Last|*.c", {{"Gaps", {"*.a", "*.b"}}, {"Last", {"*.c"}}}},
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

TEST_F(ErrorBox, ShowsADetailOnASecondLineBelowTheFailuresOwnText) {
    const std::string in_use =
        "The file is in use: it is the input, or another program has it open.";
    Application->RunHandler([&] { throw EFailureWithDetail("I/O error 32", in_use); });
    Application->RunHandler([] { throw EFailureWithDetail("Stopped!", ""); });
    Application->ShowException(binquelm::IoError(binquelm::io_code::kDiskFull), "Made up.");
    Application->ShowException(std::runtime_error("File not found"), "");
    // An explicit detail stands in for the failure's own.
    Application->ShowException(EFailureWithDetail("Read error", "Its own."), "Given.");
    ASSERT_EQ(error_boxes.size(), 5u);
    EXPECT_EQ(error_boxes[0].text, "I/O error 32.\n" + in_use);
    EXPECT_EQ(error_boxes[1].text, "Stopped!");
    EXPECT_EQ(error_boxes[2].text, "I/O error 112.\nMade up.");
    EXPECT_EQ(error_boxes[3].text, "File not found.");
    EXPECT_EQ(error_boxes[4].text, "Read error.\nGiven.");
    for (const auto& box : error_boxes)
        EXPECT_EQ(box.title, Application->Title());
}

using QuestionBox = binquelm::testing::FormsTest;

TEST_F(QuestionBox, AsksWithTheTitleTheTextAndTheButtonsAndGivesTheAnswer) {
    const std::string text =
        "in.elf is an ELF file, not binary.\n\nConvert what it loads into memory?";
    question_answers = {TAnswer::kNo, TAnswer::kYes, TAnswer::kCancel};
    EXPECT_EQ(Application->Ask(text), TAnswer::kNo);
    EXPECT_EQ(Application->Ask("Base 0x08000000?", TQuestionButtons::kYesNo), TAnswer::kYes);
    EXPECT_EQ(Application->Ask(text, TQuestionButtons::kYesNoCancel), TAnswer::kCancel);
    ASSERT_EQ(question_boxes.size(), 3u);
    EXPECT_EQ(question_boxes[0].text, text);
    EXPECT_EQ(question_boxes[0].buttons, TQuestionButtons::kYesNoCancel);
    EXPECT_EQ(question_boxes[1].text, "Base 0x08000000?");
    EXPECT_EQ(question_boxes[1].buttons, TQuestionButtons::kYesNo);
    for (const auto& box : question_boxes)
        EXPECT_EQ(box.title, binquelm::testing::kTestProgramTitle);
    EXPECT_TRUE(error_boxes.empty());
    EXPECT_TRUE(warning_boxes.empty());
}

TEST(EscapeAnswer, IsCancelOrNoWhereThereIsNoCancel) {
    EXPECT_EQ(EscapeAnswer(TQuestionButtons::kYesNoCancel), TAnswer::kCancel);
    EXPECT_EQ(EscapeAnswer(TQuestionButtons::kYesNo), TAnswer::kNo);
}

}  // namespace
}  // namespace vcl
