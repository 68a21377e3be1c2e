// What the Qt backend of the layer must do beyond the shared tests: radio items as tab stops and
// laid out by the font, a display that cannot be opened told by its name, and the question box and
// the error box as the user meets them.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "forms_test.h"
#include "vcl/application.h"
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

constexpr const char* kTwoParagraphs =
    "in.elf is an ELF file, not binary.\n\nConvert what it loads into memory?";

TEST(QtQuestionBox, HasTheQuestionIconItsButtonsAndYesTheDefault) {
    struct Case {
        TQuestionButtons buttons;
        QMessageBox::StandardButtons shown;
        QMessageBox::StandardButton escape;
    };
    const Case cases[] = {
        {TQuestionButtons::kYesNoCancel, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
         QMessageBox::Cancel},
        {TQuestionButtons::kYesNo, QMessageBox::Yes | QMessageBox::No, QMessageBox::No},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.buttons));
        const auto box = qt::MakeQuestionBox({"binquelm", kTwoParagraphs, c.buttons}, nullptr);
        EXPECT_EQ(box->windowTitle(), "binquelm");
        EXPECT_EQ(box->text(), kTwoParagraphs);
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        EXPECT_EQ(box->icon(), QMessageBox::Question);
        EXPECT_EQ(box->standardButtons(), c.shown);
        EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Yes));
        EXPECT_EQ(box->escapeButton(), box->button(c.escape));
    }
}

// What a person sees of the message box with icon that show puts up, read once it is up, active
// and waiting; then act answers it.
struct ModalBoxSeen {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QWidget* parent = nullptr;
    QAbstractButton* focused_button = nullptr;  // a button of the box with the keyboard focus
    QAbstractButton* yes = nullptr;
};

std::optional<ModalBoxSeen> SeeModalBox(QMessageBox::Icon icon, const std::function<void()>& show,
                                        const std::function<void(QMessageBox&)>& act) {
    std::optional<ModalBoxSeen> seen;
    QTimer reader;
    QObject::connect(&reader, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || box->icon() != icon || !box->isActiveWindow() || seen) return;
        seen = ModalBoxSeen{box->windowTitle(),
                            box->text(),
                            box->icon(),
                            box->parentWidget(),
                            qobject_cast<QAbstractButton*>(QApplication::focusWidget()),
                            box->button(QMessageBox::Yes)};
        act(*box);
    });
    reader.start(10);
    show();
    reader.stop();
    return seen;
}

using QtModalBoxes = binquelm::testing::FormsTest;

TEST_F(QtModalBoxes, TheQuestionBoxAnswersAsTheUserChooses) {
    Application->SetQuestionBoxRunner(nullptr);
    ShowMainWindow();
    const auto click = [](QMessageBox::StandardButton button) {
        return [button](QMessageBox& box) { box.button(button)->click(); };
    };
    const auto press = [](Qt::Key key) {
        return [key](QMessageBox&) { QTest::keyClick(QApplication::focusWidget(), key); };
    };
    const auto close = [](QMessageBox& box) { box.close(); };
    using enum TQuestionButtons;
    struct Case {
        const char* action;
        TQuestionButtons buttons;
        std::function<void(QMessageBox&)> act;
        TAnswer answer;
    };
    const Case cases[] = {
        {"Yes", kYesNoCancel, click(QMessageBox::Yes), TAnswer::kYes},
        {"No", kYesNoCancel, click(QMessageBox::No), TAnswer::kNo},
        {"Cancel", kYesNoCancel, click(QMessageBox::Cancel), TAnswer::kCancel},
        {"Return", kYesNoCancel, press(Qt::Key_Return), TAnswer::kYes},
        {"Escape", kYesNoCancel, press(Qt::Key_Escape), TAnswer::kCancel},
        {"close", kYesNoCancel, close, TAnswer::kCancel},
        {"Yes", kYesNo, click(QMessageBox::Yes), TAnswer::kYes},
        {"No", kYesNo, click(QMessageBox::No), TAnswer::kNo},
        {"Return", kYesNo, press(Qt::Key_Return), TAnswer::kYes},
        {"Escape", kYesNo, press(Qt::Key_Escape), TAnswer::kNo},
        {"close", kYesNo, close, TAnswer::kNo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.action) + (c.buttons == kYesNo ? " (Yes/No)" : ""));
        std::optional<TAnswer> answer;
        const std::optional<ModalBoxSeen> seen = SeeModalBox(
            QMessageBox::Question, [&] { answer = Application->Ask(kTwoParagraphs, c.buttons); },
            c.act);
        ASSERT_TRUE(seen) << "no question box appeared";
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(seen->title, binquelm::testing::kTestProgramTitle);
        EXPECT_EQ(seen->text, kTwoParagraphs);
        EXPECT_EQ(seen->icon, QMessageBox::Question);
        EXPECT_EQ(seen->parent, qt::WidgetOf(*Form1));
        EXPECT_EQ(seen->focused_button, seen->yes);  // so that Return answers Yes
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    EXPECT_TRUE(question_boxes.empty());
}

TEST_F(QtModalBoxes, TheErrorBoxShowsADetailOnASecondLineOverTheWindowRightAfterAQuestion) {
    Application->SetErrorBoxRunner(nullptr);
    Application->SetQuestionBoxRunner(nullptr);
    ShowMainWindow();
    std::optional<ModalBoxSeen> question;
    const std::optional<ModalBoxSeen> error = SeeModalBox(
        QMessageBox::Critical,
        [&] {
            question = SeeModalBox(
                QMessageBox::Question, [] { Application->Ask("Write it?"); },
                [](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); });
            // At once, as a refusal follows the answer, before the event loop has run.
            Application->RunHandler(
                [] { throw EFailureWithDetail("Stopped!", "Made up: for the test."); });
        },
        [](QMessageBox& box) { box.button(QMessageBox::Ok)->click(); });
    ASSERT_TRUE(question) << "no question box appeared";
    ASSERT_TRUE(error) << "no error box appeared";
    EXPECT_EQ(error->text, "Stopped!\nMade up: for the test.");
    EXPECT_EQ(question->parent, qt::WidgetOf(*Form1));
    EXPECT_EQ(error->parent, qt::WidgetOf(*Form1));
    EXPECT_TRUE(error_boxes.empty());
}

}  // namespace
}  // namespace vcl
