// The main window's handlers driven as a user would: choosing a direction, picking files,
// pressing "Start". The same tests run on every backend.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "conversion_job.h"
#include "forms_test.h"
#include "test_support.h"

namespace binquelm {
namespace {

using testing::ClickButton;
using testing::ClickItem;
using testing::FormsTest;
using testing::TempDir;

constexpr const char* kBinaryFilter = "Binary files (*.bin)|*.bin|All files (*.*)|*.*";
constexpr const char* kHexFilter = "Hex files (*.hex)|*.hex|All files (*.*)|*.*";

using MainWindow = FormsTest;

TEST_F(MainWindow, StartsWithNothingChosenAndFocusInTheInputField) {
    ShowMainWindow();
    EXPECT_EQ(Form1->Caption(), "Bin to Quelm converter");
    EXPECT_EQ(Form1->RadioGroup1->ItemIndex(), -1);
    for (int i = 0; i < Form1->RadioGroup1->ItemCount(); ++i)
        EXPECT_FALSE(testing::ItemShownChecked(*Form1->RadioGroup1, i)) << i;
    EXPECT_TRUE(Form1->Edit1->Text().empty());
    EXPECT_TRUE(Form1->Edit2->Text().empty());
    EXPECT_FALSE(Form1->Button1->Visible());
    EXPECT_TRUE(Form1->Label3->Caption().empty());
    EXPECT_TRUE(Form1->Edit1->Focused());
    EXPECT_TRUE(Form1->OpenDialog1->Filter().empty());
    EXPECT_TRUE(Form1->SaveDialog1->Filter().empty());
    EXPECT_FALSE(Form2->Visible());
    EXPECT_TRUE(Form2->CheckBox1->Checked());
    EXPECT_FALSE(Form2->CheckBox2->Checked());
}

TEST_F(MainWindow, HasTheDesignedCaptionsAndPlace) {
    EXPECT_EQ(Form1->RadioGroup1->Caption(), " Направление преобразования ");
    const std::vector<std::string> items = {"bin-->standart hex", "standart hex-->bin",
                                            "bin-->hex for Quelm", "hex for Quelm-->bin"};
    ASSERT_EQ(Form1->RadioGroup1->ItemCount(), static_cast<int>(items.size()));
    for (int i = 0; i < Form1->RadioGroup1->ItemCount(); ++i)
        EXPECT_EQ(Form1->RadioGroup1->ItemText(i), items[i]);
    EXPECT_EQ(Form1->Button1->Caption(), "Options");
    EXPECT_EQ(Form1->Label1->Caption(), "Input file");
    EXPECT_EQ(Form1->Label2->Caption(), "Output file");
    EXPECT_EQ(Form1->Button3->Caption(), "Start");
    EXPECT_EQ(Form1->BoundsRect().TopLeft(), (vcl::TPoint{192, 114}));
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
    ClickItem(*Form1->RadioGroup1, c.direction);
    EXPECT_EQ(Form1->RadioGroup1->ItemIndex(), c.direction);
    EXPECT_TRUE(testing::ItemShownChecked(*Form1->RadioGroup1, c.direction));
    EXPECT_EQ(Form1->OpenDialog1->Filter(), c.open_filter);
    EXPECT_EQ(Form1->SaveDialog1->Filter(), c.save_filter);
    EXPECT_EQ(Form1->Button1->Visible(), c.options_shown);

    // The dialogs are run with those filters.
    ClickButton(*Form1->SpeedButton1);
    ClickButton(*Form1->SpeedButton2);
    ASSERT_EQ(dialogs_seen.size(), 2u);
    EXPECT_EQ(dialogs_seen[0].filter, c.open_filter);
    EXPECT_EQ(dialogs_seen[1].filter, c.save_filter);
}

INSTANTIATE_TEST_SUITE_P(EachDirection, ChoosingADirection,
                         ::testing::Values(DirectionCase{0, kBinaryFilter, kHexFilter, false},
                                           DirectionCase{1, kHexFilter, kBinaryFilter, false},
                                           DirectionCase{2, kBinaryFilter, kHexFilter, true},
                                           DirectionCase{3, kHexFilter, kBinaryFilter, false}));

TEST_F(MainWindow, ChoosingTheChosenItemAgainRunsNothing) {
    ShowMainWindow();
    ClickItem(*Form1->RadioGroup1, 0);
    Form1->OpenDialog1->SetFilter("marker");
    ClickItem(*Form1->RadioGroup1, 0);
    EXPECT_EQ(Form1->OpenDialog1->Filter(), "marker");
    ClickItem(*Form1->RadioGroup1, 1);
    EXPECT_EQ(Form1->OpenDialog1->Filter(), kHexFilter);
}

TEST_F(MainWindow, BeforeADirectionTheDialogsHaveNoFilter) {
    Form1->SpeedButton1Click();
    Form1->SpeedButton2Click();
    ASSERT_EQ(dialogs_seen.size(), 2u);
    for (const auto& seen : dialogs_seen)
        EXPECT_TRUE(seen.filter.empty()) << seen.filter;
}

TEST_F(MainWindow, TheOpenDialogTakesAnyNameAndTheSaveDialogAsksBeforeOverwriting) {
    dialog_answers = {"/nowhere/missing.bin", "/tmp/out"};
    ClickButton(*Form1->SpeedButton1);
    ClickButton(*Form1->SpeedButton2);
    ASSERT_EQ(dialogs_seen.size(), 2u);
    EXPECT_EQ(dialogs_seen[0].kind, vcl::TFileDialogKind::kOpen);
    EXPECT_EQ(dialogs_seen[1].kind, vcl::TFileDialogKind::kSave);
    EXPECT_EQ(Form1->Edit1->Text(), "/nowhere/missing.bin");
    EXPECT_EQ(Form1->Edit2->Text(), "/tmp/out");  // no direction: unchanged

    // Each dialog opens on the name confirmed last.
    ClickButton(*Form1->SpeedButton1);
    ASSERT_EQ(dialogs_seen.size(), 3u);
    EXPECT_EQ(dialogs_seen[2].file_name, "/nowhere/missing.bin");
}

TEST_F(MainWindow, CancellingAFileDialogLeavesBothFields) {
    Form1->Edit1->SetText("in");
    Form1->Edit2->SetText("out");
    Form1->RadioGroup1->SetItemIndex(2);
    Form1->SpeedButton1Click();  // no answer queued: cancelled
    Form1->SpeedButton2Click();
    EXPECT_EQ(dialogs_seen.size(), 2u);
    EXPECT_EQ(Form1->Edit1->Text(), "in");
    EXPECT_EQ(Form1->Edit2->Text(), "out");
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
    dialog_answers = {std::string(c.confirmed)};
    Form1->SpeedButton2Click();
    EXPECT_EQ(Form1->Edit2->Text(), c.expected);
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
                      OutputNameCase{2, "C:\\a.b\\c", "C:\\a.b\\c"},
                      OutputNameCase{2, "/home/u/my.file.name", "/home/u/my.file.name.hex"},
                      OutputNameCase{1, "/home/u/image.hex", "/home/u/image.hex"},
                      // Characters, not bytes: four Cyrillic letters hold no full stop, and
                      // "x.фа" has one at position 2.
                      OutputNameCase{2, "/home/u/файл", "/home/u/файл.hex"},
                      OutputNameCase{2, "/home/u/x.фа", "/home/u/x.фа"},
                      // A character beyond the Basic Multilingual Plane counts as two.
                      OutputNameCase{2, "/home/u/.\xF0\x9F\x98\x80z", "/home/u/.\xF0\x9F\x98\x80z"},
                      OutputNameCase{2, "/home/u/.a\xF0\x9F\x98\x80z",
                                     "/home/u/.a\xF0\x9F\x98\x80z.hex"},
                      OutputNameCase{-1, "/home/u/out", "/home/u/out"}));

TEST_F(MainWindow, OptionsShowsTheDialogAndAnotherDirectionHidesIt) {
    ShowMainWindow();
    ClickItem(*Form1->RadioGroup1, 2);
    ClickButton(*Form1->Button1);
    ASSERT_TRUE(Form2->Visible());
    Form2->CheckBox1->SetChecked(false);
    Form2->CheckBox2->SetChecked(true);

    ClickItem(*Form1->RadioGroup1, 0);
    EXPECT_FALSE(Form2->Visible());
    EXPECT_FALSE(Form1->Button1->Visible());

    ClickItem(*Form1->RadioGroup1, 2);
    EXPECT_TRUE(Form1->Button1->Visible());
    EXPECT_FALSE(Form2->Visible());
    EXPECT_FALSE(Form2->CheckBox1->Checked());
    EXPECT_TRUE(Form2->CheckBox2->Checked());
}

TEST_F(MainWindow, ConvertsFromTheWindowAsTheEngineDoes) {
    TempDir dir;
    std::string input(3 * 65536, '\0');
    for (std::size_t i = 0; i < input.size(); ++i)
        input[i] = static_cast<char>(i * 7);
    testing::WriteFile(dir / "in.bin", input);
    ShowMainWindow();
    ClickItem(*Form1->RadioGroup1, 2);
    Form1->Edit1->SetText(dir / "in.bin");
    Form1->Edit2->SetText(dir / "out.hex");

    ClickButton(*Form1->Button3);
    EXPECT_EQ(Form1->Label3->Caption(), "Готово!");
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
    Form1->Edit1->SetText(dir / "in.bin");
    Form1->Edit2->SetText(dir / "out.hex");

    Form1->Button3Click();  // never opened: a block of nothing but 0xFF writes nothing
    EXPECT_EQ(testing::ReadText(dir / "out.hex"), testing::CrLfLines({":00000001FF"}));

    Form2->CheckBox1->SetChecked(false);
    Form1->Button3Click();
    EXPECT_EQ(testing::ReadText(dir / "out.hex"),
              testing::CrLfLines({":020000040000FA", ":10000000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF00",
                                  ":00000001FF"}));
}

TEST_F(MainWindow, AFailureShowsTheErrorBoxAndLeavesTheWindowUsable) {
    TempDir dir;
    testing::WriteFile(dir / "in.bin", "firmware");
    ShowMainWindow();
    ClickItem(*Form1->RadioGroup1, 2);
    Form1->Edit1->SetText(dir / "in.bin");
    Form1->Edit2->SetText(dir / "in.bin");

    ClickButton(*Form1->Button3);
    ASSERT_EQ(error_boxes.size(), 1u);
    EXPECT_EQ(error_boxes[0].title, vcl::Application->Title());
    EXPECT_EQ(error_boxes[0].title, testing::kTestProgramTitle);
    EXPECT_EQ(error_boxes[0].text, "I/O error 32.");
    EXPECT_EQ(testing::ReadText(dir / "in.bin"), "firmware");

    Form1->Edit2->SetText(dir / "out.hex");
    ClickButton(*Form1->Button3);
    EXPECT_EQ(error_boxes.size(), 1u);
    EXPECT_EQ(Form1->Label3->Caption(), "Готово!");
    EXPECT_TRUE(std::filesystem::exists(dir / "out.hex"));
}

TEST_F(MainWindow, CtrlASelectsTheWholeOfEitherFileField) {
    ShowMainWindow();
    for (vcl::TEdit* field : {Form1->Edit1, Form1->Edit2}) {
        field->SetText("/srv/images/прошивка v1.hex");
        ASSERT_EQ(testing::SelectedText(*field), "");
        testing::PressCtrlA(*field);
        EXPECT_EQ(testing::SelectedText(*field), "/srv/images/прошивка v1.hex");
        EXPECT_EQ(field->Text(), "/srv/images/прошивка v1.hex");  // nothing typed
    }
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
        Form1->Edit1->SetText(c.input);
        Form1->Edit2->SetText(c.output);
        ClickButton(*Form1->Button3);
        EXPECT_TRUE(error_boxes.empty());
        EXPECT_TRUE(Form1->Label3->Caption().empty());
        EXPECT_FALSE(std::filesystem::exists(dir / "out.hex"));
        EXPECT_EQ(Form1->Edit1->Text(), c.input);
        EXPECT_EQ(Form1->Edit2->Text(), c.output);
    }
}

}  // namespace
}  // namespace binquelm
