// The main window driven as a user would: choosing a direction, picking files, pressing "Start".

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QUrl>
#include <filesystem>
#include <string>
#include <vector>

#include "conversion_job.h"
#include "test_support.h"
#include "ui_test_support.h"
#include "vcl/application.h"

namespace binquelm {
namespace {

using testing::FormsTest;
using testing::TempDir;

constexpr const char* kBinaryFilter = "Binary files (*.bin)|*.bin|All files (*.*)|*.*";
constexpr const char* kHexFilter = "Hex files (*.hex)|*.hex|All files (*.*)|*.*";

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Records the status line's text each time it is painted.
class PaintRecorder : public QObject {
  public:
    explicit PaintRecorder(vcl::TStatusLabel* label) : label_(label) {
        label_->installEventFilter(this);
    }
    std::vector<QString> painted;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == label_ && event->type() == QEvent::Paint)
            painted.push_back(label_->Caption());
        return false;
    }

  private:
    vcl::TStatusLabel* label_;
};

using MainWindow = FormsTest;

TEST_F(MainWindow, StartsWithNothingChosenAndFocusInTheInputField) {
    ShowMainWindow();
    EXPECT_EQ(Form1->windowTitle(), "Bin to Quelm converter");
    EXPECT_EQ(Form1->RadioGroup1->ItemIndex(), -1);
    for (int i = 0; i < Form1->RadioGroup1->ItemCount(); ++i)
        EXPECT_FALSE(Form1->RadioGroup1->Item(i)->isChecked());
    EXPECT_TRUE(Form1->Edit1->text().isEmpty());
    EXPECT_TRUE(Form1->Edit2->text().isEmpty());
    EXPECT_FALSE(Form1->Button1->isVisible());
    EXPECT_TRUE(Form1->Label3->Caption().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), Form1->Edit1);
    EXPECT_TRUE(Form1->OpenDialog1->Filter().isEmpty());
    EXPECT_TRUE(Form1->SaveDialog1->Filter().isEmpty());
    EXPECT_FALSE(Form2->isVisible());
    EXPECT_TRUE(Form2->CheckBox1->isChecked());
    EXPECT_FALSE(Form2->CheckBox2->isChecked());
}

TEST_F(MainWindow, ControlsSitWhereTheLayoutPutsThem) {
    ShowMainWindow();
    struct Placed {
        const char* name;
        QWidget* control;
        QRect bounds;
        QString caption;
    };
    const Placed placed[] = {
        {"RadioGroup1", Form1->RadioGroup1, {24, 16, 193, 105}, " Направление преобразования "},
        {"Button1", Form1->Button1, {152, 75, 49, 17}, "Options"},
        {"Label1", Form1->Label1, {24, 136, 40, 13}, "Input file"},
        {"Edit1", Form1->Edit1, {24, 152, 169, 21}, ""},
        {"SpeedButton1", Form1->SpeedButton1, {192, 152, 23, 22}, ""},
        {"Label2", Form1->Label2, {24, 184, 48, 13}, "Output file"},
        {"Edit2", Form1->Edit2, {24, 200, 169, 21}, ""},
        {"SpeedButton2", Form1->SpeedButton2, {192, 200, 23, 22}, ""},
        {"Button3", Form1->Button3, {144, 240, 73, 25}, "Start"},
        {"Label3", Form1->Label3, {8, 272, 225, 13}, ""},
    };
    for (const auto& p : placed) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(p.control->pos(), p.bounds.topLeft());
        EXPECT_EQ(p.control->height(), p.bounds.height());
        // Labels grow to show their whole caption in a wider font; nothing else does.
        if (qobject_cast<QLabel*>(p.control) != nullptr) {
            EXPECT_GE(p.control->width(), p.bounds.width());
            EXPECT_GE(p.control->width(), p.control->sizeHint().width());
            EXPECT_EQ(static_cast<QLabel*>(p.control)->text(), p.caption);
        } else {
            EXPECT_EQ(p.control->width(), p.bounds.width());
        }
        if (auto* button = qobject_cast<QPushButton*>(p.control)) {
            EXPECT_EQ(button->text(), p.caption);
        }
    }
    EXPECT_EQ(Form1->RadioGroup1->title(), " Направление преобразования ");
    const QStringList items = {"bin-->standart hex", "standart hex-->bin", "bin-->hex for Quelm",
                               "hex for Quelm-->bin"};
    ASSERT_EQ(Form1->RadioGroup1->ItemCount(), items.size());
    for (int i = 0; i < items.size(); ++i)
        EXPECT_EQ(Form1->RadioGroup1->Item(i)->text(), items[i]);
    // "Options" lies over the group, beside the third item, and is not hidden under it.
    Form1->RadioGroup1->SetItemIndex(2);
    const QRect third =
        Form1->RadioGroup1->Item(2)->geometry().translated(Form1->RadioGroup1->pos());
    EXPECT_TRUE(third.contains(Form1->Button1->geometry().center()));
    EXPECT_EQ(Form1->childAt(Form1->Button1->geometry().center()), Form1->Button1);
    EXPECT_EQ(Form1->pos(), QPoint(192, 114));
}

TEST_F(MainWindow, TabVisitsTheFieldsAndButtonsAndOnlyTheChosenDirection) {
    ShowMainWindow();
    const auto tab_path = [](int steps) {
        std::vector<QWidget*> path;
        for (int i = 0; i < steps; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            path.push_back(QApplication::focusWidget());
        }
        return path;
    };
    EXPECT_EQ(tab_path(3), (std::vector<QWidget*>{Form1->Edit2, Form1->Button3, Form1->Edit1}));

    testing::ClickItem(Form1->RadioGroup1, 2);
    Form1->Edit1->setFocus();
    EXPECT_EQ(tab_path(5), (std::vector<QWidget*>{Form1->Edit2, Form1->Button3, Form1->Button1,
                                                  Form1->RadioGroup1->Item(2), Form1->Edit1}));
    EXPECT_EQ(Form1->SpeedButton1->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(Form1->SpeedButton2->focusPolicy(), Qt::NoFocus);
}

struct DirectionCase {
    int direction;
    const char* open_filter;
    const char* save_filter;
    bool options_shown;
};

void PrintTo(const DirectionCase& c, std::ostream* out) {
    *out << "direction " << c.direction;
}

class ChoosingADirection : public FormsTest, public ::testing::WithParamInterface<DirectionCase> {};

TEST_P(ChoosingADirection, SetsTheFiltersAndShowsOptionsOnlyForQuelmHexOutput) {
    const DirectionCase& c = GetParam();
    ShowMainWindow();
    testing::ClickItem(Form1->RadioGroup1, c.direction);
    EXPECT_EQ(Form1->RadioGroup1->ItemIndex(), c.direction);
    EXPECT_EQ(Form1->OpenDialog1->Filter(), c.open_filter);
    EXPECT_EQ(Form1->SaveDialog1->Filter(), c.save_filter);
    EXPECT_EQ(Form1->Button1->isVisible(), c.options_shown);

    // The dialogs show the descriptions, the first pair first.
    Form1->SpeedButton1Click();
    Form1->SpeedButton2Click();
    ASSERT_EQ(dialogs_seen.size(), 2u);
    const auto descriptions = [](const char* filter) {
        const QStringList parts = QString(filter).split('|');
        return QStringList{parts[0], parts[2]};
    };
    EXPECT_EQ(dialogs_seen[0].shown_filters, descriptions(c.open_filter));
    EXPECT_EQ(dialogs_seen[0].first_shown_filter, descriptions(c.open_filter)[0]);
    EXPECT_EQ(dialogs_seen[1].shown_filters, descriptions(c.save_filter));
    EXPECT_EQ(dialogs_seen[1].first_shown_filter, descriptions(c.save_filter)[0]);
}

INSTANTIATE_TEST_SUITE_P(EachDirection, ChoosingADirection,
                         ::testing::Values(DirectionCase{0, kBinaryFilter, kHexFilter, false},
                                           DirectionCase{1, kHexFilter, kBinaryFilter, false},
                                           DirectionCase{2, kBinaryFilter, kHexFilter, true},
                                           DirectionCase{3, kHexFilter, kBinaryFilter, false}));

TEST_F(MainWindow, ChoosingTheChosenItemAgainRunsNothing) {
    ShowMainWindow();
    testing::ClickItem(Form1->RadioGroup1, 0);
    Form1->OpenDialog1->SetFilter("marker");
    testing::ClickItem(Form1->RadioGroup1, 0);
    EXPECT_EQ(Form1->OpenDialog1->Filter(), "marker");
    testing::ClickItem(Form1->RadioGroup1, 1);
    EXPECT_EQ(Form1->OpenDialog1->Filter(), kHexFilter);
}

TEST_F(MainWindow, ArrowKeysChooseAnotherDirection) {
    ShowMainWindow();
    testing::ClickItem(Form1->RadioGroup1, 2);
    ASSERT_TRUE(Form1->Button1->isVisible());
    QTest::keyClick(Form1->RadioGroup1->Item(2), Qt::Key_Down);
    EXPECT_EQ(Form1->RadioGroup1->ItemIndex(), 3);
    EXPECT_FALSE(Form1->Button1->isVisible());
}

TEST_F(MainWindow, BeforeADirectionTheDialogsHaveNoFilter) {
    Form1->SpeedButton1Click();
    Form1->SpeedButton2Click();
    ASSERT_EQ(dialogs_seen.size(), 2u);
    for (const auto& seen : dialogs_seen) {
        ASSERT_EQ(seen.name_filters.size(), 1);  // the dialog's own: every file
        EXPECT_TRUE(seen.name_filters[0].endsWith("(*)")) << seen.name_filters[0].toStdString();
    }
}

TEST_F(MainWindow, TheOpenDialogTakesAnyNameAndTheSaveDialogAsksBeforeOverwriting) {
    dialog_answers = {"/nowhere/missing.bin", "/tmp/out"};
    QTest::mouseClick(Form1->SpeedButton1, Qt::LeftButton);
    QTest::mouseClick(Form1->SpeedButton2, Qt::LeftButton);
    ASSERT_EQ(dialogs_seen.size(), 2u);
    EXPECT_EQ(dialogs_seen[0].accept_mode, QFileDialog::AcceptOpen);
    EXPECT_EQ(dialogs_seen[0].file_mode, QFileDialog::AnyFile);
    EXPECT_EQ(dialogs_seen[1].accept_mode, QFileDialog::AcceptSave);
    EXPECT_TRUE(dialogs_seen[1].confirms_overwrite);
    EXPECT_TRUE(dialogs_seen[1].default_suffix.isEmpty());
    EXPECT_EQ(Form1->Edit1->text(), "/nowhere/missing.bin");
    EXPECT_EQ(Form1->Edit2->text(), "/tmp/out");  // no direction: unchanged
}

TEST_F(MainWindow, CancellingAFileDialogLeavesBothFields) {
    Form1->Edit1->setText("in");
    Form1->Edit2->setText("out");
    Form1->RadioGroup1->SetItemIndex(2);
    Form1->SpeedButton1Click();  // no answer queued: cancelled
    Form1->SpeedButton2Click();
    EXPECT_EQ(dialogs_seen.size(), 2u);
    EXPECT_EQ(Form1->Edit1->text(), "in");
    EXPECT_EQ(Form1->Edit2->text(), "out");
}

struct OutputNameCase {
    int direction;
    const char* confirmed;
    const char* expected;
};

void PrintTo(const OutputNameCase& c, std::ostream* out) {
    *out << c.confirmed << " (direction " << c.direction << ")";
}

class PickingTheOutputFile : public FormsTest,
                             public ::testing::WithParamInterface<OutputNameCase> {};

TEST_P(PickingTheOutputFile, CompletesTheExtensionByTheLastFourCharacters) {
    const OutputNameCase& c = GetParam();
    Form1->RadioGroup1->SetItemIndex(c.direction);
    dialog_answers = {QString(c.confirmed)};
    Form1->SpeedButton2Click();
    EXPECT_EQ(Form1->Edit2->text(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Names, PickingTheOutputFile,
    ::testing::Values(OutputNameCase{0, "/home/u/out", "/home/u/out.hex"},
                      OutputNameCase{1, "/home/u/out", "/home/u/out.bin"},
                      OutputNameCase{2, "/home/u/out", "/home/u/out.hex"},
                      OutputNameCase{3, "/home/u/out", "/home/u/out.bin"},
                      OutputNameCase{2, "/home/u/out.", "/home/u/out.hex"},
                      OutputNameCase{3, "/home/u/out.", "/home/u/out.bin"},
                      OutputNameCase{2, "/home/u/out.dat", "/home/u/out.dat"},
                      OutputNameCase{3, "/home/u/out.x", "/home/u/out.x"},
                      OutputNameCase{2, "/home/u/x.y.", "/home/u/x.y."},
                      OutputNameCase{2, "/home/a.b/c", "/home/a.b/c"},
                      OutputNameCase{2, "/home/u/my.file.name", "/home/u/my.file.name.hex"},
                      OutputNameCase{1, "/home/u/image.hex", "/home/u/image.hex"},
                      OutputNameCase{-1, "/home/u/out", "/home/u/out"}));

TEST_F(MainWindow, OptionsShowsTheDialogAndAnotherDirectionHidesIt) {
    ShowMainWindow();
    testing::ClickItem(Form1->RadioGroup1, 2);
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    ASSERT_TRUE(Form2->isVisible());
    EXPECT_FALSE(Form2->isModal());
    Form2->CheckBox1->setChecked(false);
    Form2->CheckBox2->setChecked(true);

    testing::ClickItem(Form1->RadioGroup1, 0);
    EXPECT_FALSE(Form2->isVisible());
    EXPECT_FALSE(Form1->Button1->isVisible());

    testing::ClickItem(Form1->RadioGroup1, 2);
    EXPECT_TRUE(Form1->Button1->isVisible());
    EXPECT_FALSE(Form2->isVisible());
    EXPECT_FALSE(Form2->CheckBox1->isChecked());
    EXPECT_TRUE(Form2->CheckBox2->isChecked());
}

TEST_F(MainWindow, ConvertsWithProgressOnTheStatusLine) {
    TempDir dir;
    std::string input(3 * 65536, '\0');
    for (std::size_t i = 0; i < input.size(); ++i)
        input[i] = static_cast<char>(i * 7);
    testing::WriteFile(dir / "in.bin", input);
    ShowMainWindow();
    testing::ClickItem(Form1->RadioGroup1, 2);
    Form1->Edit1->setText(Q(dir / "in.bin"));
    Form1->Edit2->setText(Q(dir / "out.hex"));
    PaintRecorder recorder(Form1->Label3);

    QTest::mouseClick(Form1->Button3, Qt::LeftButton);
    // The first per cent text is painted at once, while the conversion holds the thread; the
    // last text waits for the event loop.
    ASSERT_FALSE(recorder.painted.empty());
    EXPECT_EQ(recorder.painted.front(), "Выполнено 33 %");
    EXPECT_EQ(Form1->Label3->Caption(), "Готово!");
    ProcessEvents();
    EXPECT_EQ(recorder.painted.back(), "Готово!");
    EXPECT_TRUE(error_boxes.empty());

    TempDir reference;
    testing::RecordingStatusLine status;
    RunConversion(
        testing::MakeJob(direction::kBinToQuelmHex, dir / "in.bin", reference / "out.hex", status));
    EXPECT_EQ(testing::ReadText(dir / "out.hex"), testing::ReadText(reference / "out.hex"));
}

TEST_F(MainWindow, TheOptionsDialogsCheckBoxesChooseWhichFFBytesAreLeftOut) {
    TempDir dir;
    testing::WriteFile(dir / "in.bin", std::string(16, '\xFF'));
    Form1->RadioGroup1->SetItemIndex(2);
    Form1->Edit1->setText(Q(dir / "in.bin"));
    Form1->Edit2->setText(Q(dir / "out.hex"));

    Form1->Button3Click();  // never opened: a block of nothing but 0xFF writes nothing
    EXPECT_EQ(testing::ReadText(dir / "out.hex"), testing::CrLfLines({":00000001FF"}));

    Form2->CheckBox1->setChecked(false);
    Form1->Button3Click();
    EXPECT_EQ(testing::ReadText(dir / "out.hex"),
              testing::CrLfLines({":020000040000FA", ":10000000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF00",
                                  ":00000001FF"}));
}

TEST_F(MainWindow, AFailureShowsTheErrorBoxAndLeavesTheWindowUsable) {
    TempDir dir;
    testing::WriteFile(dir / "in.bin", "firmware");
    ShowMainWindow();
    testing::ClickItem(Form1->RadioGroup1, 2);
    Form1->Edit1->setText(Q(dir / "in.bin"));
    Form1->Edit2->setText(Q(dir / "in.bin"));

    QTest::mouseClick(Form1->Button3, Qt::LeftButton);
    ASSERT_EQ(error_boxes.size(), 1u);
    EXPECT_EQ(error_boxes[0].title, vcl::Application->Title());
    EXPECT_EQ(error_boxes[0].title, "ui_tests");
    EXPECT_EQ(error_boxes[0].text, "I/O error 32.");
    EXPECT_EQ(error_boxes[0].icon, QMessageBox::Critical);
    EXPECT_EQ(error_boxes[0].buttons, QMessageBox::Ok);
    EXPECT_EQ(testing::ReadText(dir / "in.bin"), "firmware");

    Form1->Edit2->setText(Q(dir / "out.hex"));
    QTest::mouseClick(Form1->Button3, Qt::LeftButton);
    EXPECT_EQ(error_boxes.size(), 1u);
    EXPECT_EQ(Form1->Label3->Caption(), "Готово!");
    EXPECT_TRUE(std::filesystem::exists(dir / "out.hex"));
}

TEST_F(MainWindow, AnIncompleteJobDoesNothingAtAll) {
    TempDir dir;
    testing::WriteFile(dir / "in.bin", "firmware");
    std::filesystem::create_directory(dir / "folder");
    struct Case {
        int direction;
        std::string input;
        std::string output;
    };
    const Case cases[] = {
        {-1, dir / "in.bin", dir / "out.hex"},
        {2, "", dir / "out.hex"},
        {2, dir / "in.bin", ""},
        {2, dir / "missing.bin", dir / "out.hex"},
        {2, dir / "folder", dir / "out.hex"},
    };
    ShowMainWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input + " -> " + c.output);
        Form1->RadioGroup1->SetItemIndex(c.direction);
        Form1->Edit1->setText(Q(c.input));
        Form1->Edit2->setText(Q(c.output));
        QTest::mouseClick(Form1->Button3, Qt::LeftButton);
        EXPECT_TRUE(error_boxes.empty());
        EXPECT_TRUE(Form1->Label3->Caption().isEmpty());
        EXPECT_FALSE(std::filesystem::exists(dir / "out.hex"));
        EXPECT_EQ(Form1->Edit1->text(), Q(c.input));
        EXPECT_EQ(Form1->Edit2->text(), Q(c.output));
    }
}

TEST_F(MainWindow, ADroppedFileGoesIntoTheFieldAsItStands) {
    Form1->RadioGroup1->SetItemIndex(2);
    Form1->Edit1->setText("typed");
    const auto drop = [](QWidget* target, const QString& file) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(file)});
        data.setText(QUrl::fromLocalFile(file).toString());
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        EXPECT_TRUE(drop.isAccepted());
    };
    drop(Form1->Edit1, "/srv/images/boot loader.bin");
    drop(Form1->Edit2, "/srv/images/out");
    EXPECT_EQ(Form1->Edit1->text(), "/srv/images/boot loader.bin");
    EXPECT_EQ(Form1->Edit2->text(), "/srv/images/out");  // no extension added
}

}  // namespace
}  // namespace binquelm
