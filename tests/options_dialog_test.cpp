// The options dialog: a window of its own, placed once, hidden rather than closed.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>

#include "ui_test_support.h"

namespace binquelm {
namespace {

using OptionsDialog = testing::FormsTest;

TEST_F(OptionsDialog, IsAFixedWindowOfItsOwnWithTheDesignedControls) {
    EXPECT_EQ(Form2->windowTitle(), "Опции \"сжатия\"");
    EXPECT_TRUE(Form2->isWindow());
    EXPECT_EQ(Form2->parentWidget(), nullptr);  // not kept above the main window
    const Qt::WindowFlags flags = Form2->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_EQ(Form2->minimumSize(), QSize(215, 144));
    EXPECT_EQ(Form2->maximumSize(), QSize(215, 144));

    EXPECT_EQ(Form2->GroupBox1->title(), "Не выводить коды 0xFF:");
    EXPECT_EQ(Form2->GroupBox1->geometry(), QRect(16, 8, 185, 81));
    EXPECT_EQ(Form2->CheckBox1->text(), "в конце сегментов");
    EXPECT_EQ(Form2->CheckBox1->pos(), QPoint(8, 24));
    EXPECT_EQ(Form2->CheckBox2->text(), "в конце строк");
    EXPECT_EQ(Form2->CheckBox2->pos(), QPoint(8, 48));
    for (QCheckBox* box : {Form2->CheckBox1, Form2->CheckBox2}) {
        EXPECT_GE(box->width(), 121);
        EXPECT_GE(box->width(), box->sizeHint().width());  // the whole caption shows
        EXPECT_EQ(box->parentWidget(), Form2->GroupBox1);
    }
    EXPECT_EQ(Form2->Button1->text(), "Закрыть");
    EXPECT_EQ(Form2->Button1->geometry(), QRect(120, 104, 81, 25));
}

TEST_F(OptionsDialog, ShowsCentredOverTheMainWindowFirstAndWhereItWasLeftAfterwards) {
    ShowMainWindow();
    Form1->RadioGroup1->SetItemIndex(2);
    Form1->Button1Click();
    ASSERT_TRUE(Form2->isVisible());
    const QRect main = Form1->frameGeometry();
    const QRect dialog = Form2->frameGeometry();
    EXPECT_EQ(dialog.left(), main.left() + (main.width() - dialog.width()) / 2);
    EXPECT_EQ(dialog.top(), main.top() + (main.height() - dialog.height()) / 2);

    Form2->move(500, 40);
    Form2->Button1Click();
    EXPECT_FALSE(Form2->isVisible());
    Form1->move(20, 20);
    Form1->Button1Click();
    EXPECT_EQ(Form2->pos(), QPoint(500, 40));

    Form1->Button1Click();  // already showing: nothing changes
    EXPECT_EQ(Form2->pos(), QPoint(500, 40));
}

TEST_F(OptionsDialog, ANegativeFirstPositionBecomesZero) {
    Form1->move(-300, -250);
    ShowMainWindow();
    Form1->Button1Click();
    EXPECT_EQ(Form2->frameGeometry().topLeft(), QPoint(0, 0));
}

TEST_F(OptionsDialog, ItsCloseBoxHidesItAndItsCheckBoxesKeepTheirState) {
    ShowMainWindow();
    Form1->Button1Click();
    Form2->CheckBox2->setChecked(true);
    EXPECT_TRUE(Form2->close());
    EXPECT_FALSE(Form2->isVisible());
    Form1->Button1Click();
    EXPECT_TRUE(Form2->isVisible());
    EXPECT_TRUE(Form2->CheckBox1->isChecked());
    EXPECT_TRUE(Form2->CheckBox2->isChecked());
}

}  // namespace
}  // namespace binquelm
