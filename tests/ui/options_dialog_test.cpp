// The options dialog: a window of its own, placed once, hidden rather than closed. The same tests
// run on every backend.

#include <gtest/gtest.h>

#include "forms_test.h"

namespace binquelm {
namespace {

using OptionsDialog = testing::FormsTest;

TEST_F(OptionsDialog, HasTheDesignedCaptionsAndSize) {
    EXPECT_EQ(Form2->Caption(), "Опции \"сжатия\"");
    EXPECT_EQ(Form2->ClientSize(), (vcl::TSize{215, 144}));
    EXPECT_EQ(Form2->GroupBox1->Caption(), "Не выводить коды 0xFF:");
    EXPECT_EQ(Form2->CheckBox1->Caption(), "в конце сегментов");
    EXPECT_EQ(Form2->CheckBox2->Caption(), "в конце строк");
    EXPECT_EQ(Form2->Button1->Caption(), "Закрыть");
}

TEST_F(OptionsDialog, ShowsCentredOverTheMainWindowFirstAndWhereItWasLeftAfterwards) {
    ShowMainWindow();
    Form1->RadioGroup1->SetItemIndex(2);
    Form1->Button1Click();
    ASSERT_TRUE(Form2->Visible());
    const vcl::TBounds main = Form1->BoundsRect();
    const vcl::TBounds dialog = Form2->BoundsRect();
    EXPECT_EQ(dialog.left, main.left + (main.width - dialog.width) / 2);
    EXPECT_EQ(dialog.top, main.top + (main.height - dialog.height) / 2);

    Form2->SetPosition({500, 40});
    Form2->Button1Click();
    EXPECT_FALSE(Form2->Visible());
    Form1->SetPosition({20, 20});
    Form1->Button1Click();
    EXPECT_EQ(Form2->BoundsRect().TopLeft(), (vcl::TPoint{500, 40}));

    Form1->Button1Click();  // already showing: nothing changes
    EXPECT_EQ(Form2->BoundsRect().TopLeft(), (vcl::TPoint{500, 40}));
}

TEST_F(OptionsDialog, ANegativeFirstPositionBecomesZero) {
    Form1->SetPosition({-300, -250});
    ShowMainWindow();
    Form1->Button1Click();
    EXPECT_EQ(Form2->BoundsRect().TopLeft(), (vcl::TPoint{0, 0}));
}

TEST_F(OptionsDialog, ItsCloseBoxHidesItAndItsCheckBoxesKeepTheirState) {
    ShowMainWindow();
    Form1->Button1Click();
    Form2->CheckBox2->SetChecked(true);
    Form2->Close();
    EXPECT_FALSE(Form2->Visible());
    EXPECT_TRUE(Form1->Visible());
    Form1->Button1Click();
    EXPECT_TRUE(Form2->Visible());
    EXPECT_TRUE(Form2->CheckBox1->Checked());
    EXPECT_TRUE(Form2->CheckBox2->Checked());
}

TEST_F(OptionsDialog, EscapeHidesItWhereverTheFocusIsOnIt) {
    ShowMainWindow();
    Form1->RadioGroup1->SetItemIndex(2);
    Form1->Button1Click();
    Form2->CheckBox2->SetChecked(true);
    for (vcl::TControl* focus : std::initializer_list<vcl::TControl*>{
             Form2->CheckBox1, Form2->CheckBox2, Form2->Button1}) {
        Form1->Button1Click();
        ASSERT_TRUE(Form2->Visible());
        testing::PressEscape(*focus);
        EXPECT_FALSE(Form2->Visible());
    }
    EXPECT_TRUE(Form2->CheckBox1->Checked());
    EXPECT_TRUE(Form2->CheckBox2->Checked());
    EXPECT_TRUE(Form1->Visible());

    // The main window has no button for Escape: the key there closes nothing.
    Form1->Button1Click();
    testing::PressEscape(*Form1->Edit1);
    EXPECT_TRUE(Form1->Visible());
    EXPECT_TRUE(Form2->Visible());
}

}  // namespace
}  // namespace binquelm
