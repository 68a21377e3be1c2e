// The main window's handlers driven as a user would: choosing a direction, picking files,
// pressing "Start". The same tests run on every backend.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "forms_test.h"
#include "job/conversion_job.h"
#include "test_support.h"

namespace binquelm {
namespace {

using testing::ClickButton;
using testing::ClickItem;
using testing::FormsTest;
using testing::TempDir;

constexpr const char* kBinaryFilter = "Binary files (*.bin)|*.bin|All files (*.*)|*.*";
constexpr const char* kHexFilter = "Hex files (*.hex)|*.hex|All files (*.*)|*.*";
// The input dialog's: firmware files first, or hex dumps for the dump-reading direction.
constexpr const char* kFirmwareFirst =
    "Firmware files (*.hex *.ihex *.h86 *.s19 *.s28 *.s37 *.srec *.mot *.elf *.axf *.out *.bin)|"
    "*.hex;*.ihex;*.h86;*.s19;*.s28;*.s37;*.srec;*.mot;*.elf;*.axf;*.out;*.bin|"
    "Hex dumps (*.txt *.dump)|*.txt;*.dump|"
    "All files (*.*)|*.*";
constexpr const char* kDumpsFirst =
    "Hex dumps (*.txt *.dump)|*.txt;*.dump|"
    "Firmware files (*.hex *.ihex *.h86 *.s19 *.s28 *.s37 *.srec *.mot *.elf *.axf *.out *.bin)|"
    "*.hex;*.ihex;*.h86;*.s19;*.s28;*.s37;*.srec;*.mot;*.elf;*.axf;*.out;*.bin|"
    "All files (*.*)|*.*";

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
                         ::testing::Values(DirectionCase{0, kFirmwareFirst, kHexFilter, false},
                                           DirectionCase{1, kDumpsFirst, kBinaryFilter, false},
                                           DirectionCase{2, kFirmwareFirst, kHexFilter, true},
                                           DirectionCase{3, kFirmwareFirst, kBinaryFilter, false}));

TEST_F(MainWindow, ChoosingTheChosenItemAgainRunsNothing) {
    ShowMainWindow();
    ClickItem(*Form1->RadioGroup1, 0);
    Form1->OpenDialog1->SetFilter("marker");
    ClickItem(*Form1->RadioGroup1, 0);
    EXPECT_EQ(Form1->OpenDialog1->Filter(), "marker");
    ClickItem(*Form1->RadioGroup1, 1);
    EXPECT_EQ(Form1->OpenDialog1->Filter(), kDumpsFirst);
}

TEST_F(MainWindow, BeforeADirectionTheDialogsHaveNoFilter) {
    Form1->SpeedButton1Click();
    Form1->SpeedButton2Click();
    ASSERT_EQ(dialogs_seen.size(), 2u);
    for (const auto& seen : dialogs_seen)
        EXPECT_TRUE(seen.filter.empty()) << seen.filter;

    // Nor once the direction is taken back.
    Form1->RadioGroup1->SetItemIndex(1);
    Form1->RadioGroup1->SetItemIndex(direction::kNone);
    EXPECT_TRUE(Form1->OpenDialog1->Filter().empty());
    EXPECT_TRUE(Form1->SaveDialog1->Filter().empty());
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
    std::optional<testing::PaintRecorder> recorder(std::in_place, *Form1, *Form1->Label3);

    ClickButton(*Form1->Button3);
    // The first per cent text is painted at once, while the conversion holds the thread; the
    // last text waits for the event loop.
    ASSERT_FALSE(recorder->label_paints.empty());
    EXPECT_EQ(recorder->label_paints.front(), "Выполнено 33 %");
    EXPECT_EQ(Form1->Label3->Caption(), "Готово!");
    ProcessEvents();
    EXPECT_EQ(recorder->label_paints.back(), "Готово!");
    recorder.reset();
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
    // The error box's text, and what it means on a second line, as binquelm-cli says it.
    EXPECT_EQ(
        error_boxes[0].text,
        "I/O error 32.\nThe file is in use: it is the input, or another program has it open.");
    EXPECT_EQ(testing::ReadText(dir / "in.bin"), "firmware");

    Form1->Edit2->SetText(dir / "out.hex");
    ClickButton(*Form1->Button3);
    EXPECT_EQ(error_boxes.size(), 1u);
    EXPECT_EQ(Form1->Label3->Caption(), "Готово!");
    EXPECT_TRUE(std::filesystem::exists(dir / "out.hex"));
}

// Quelm hex as srec_cat writes it by default: records of 32 bytes, which the read skips, so that
// the image is all 0xFF.
const std::vector<std::string> kThirtyTwoByteRecords = {
    ":020000040000FA",
    ":20000000000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1FF0",
    ":20002000202122232425262728292A2B2C2D2E2F303132333435363738393A3B3C3D3E3FD0",
    ":00000001FF",
};
const std::vector<std::string> kCleanQuelmHex = {
    ":020000040000FA", ":10000000000102030405060708090A0B0C0D0E0F78", ":00000001FF"};
const std::vector<std::string> kShortDumpLine = {
    "000000:  00 01 02 03 04 05 06 07-08 09 0A 0B 0C 0D 0E 0F   ................",
    "000010:  10 11 12"};
const std::vector<std::string> kCleanDump = {
    "000000:  00 01 02 03 04 05 06 07-08 09 0A 0B 0C 0D 0E 0F   ................"};

TEST_F(MainWindow, ASuspectTextConvertsAsBeforeAndThenTheWarningBoxSaysWhatCheckWouldList) {
    struct Case {
        const char* name;
        int direction;
        std::vector<std::string> lines;
        // Records of more than 16 bytes make the file standard Intel HEX, which the window asks
        // about first; No reads it as Quelm hex regardless, as the direction always has.
        bool asked;
        std::string warning;  // after the input's name; empty: no warning box
    };
    const Case cases[] = {
        {"32-byte records", direction::kQuelmHexToBin, kThirtyTwoByteRecords, true,
         ": 2 records of more than 16 bytes were skipped (first at line 2). The output holds only "
         "0xFF bytes.\n\nIt seems to be standard Intel HEX: choose 'hex for Quelm-->bin' again "
         "and answer Yes to read it as Intel HEX.\n\nbinquelm-cli check {in} lists every place, "
         "with its line."},
        {"a short dump line", direction::kStdHexToBin, kShortDumpLine, false,
         ": 1 line holds fewer than 16 bytes, but the read takes 16 (at line 2).\n\nbinquelm-cli "
         "check {in} lists every place, with its line."},
        {"clean Quelm hex", direction::kQuelmHexToBin, kCleanQuelmHex, false, ""},
        {"a clean dump", direction::kStdHexToBin, kCleanDump, false, ""},
    };
    ShowMainWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // A name of ASCII letters: under Wine, a Cyrillic one needs the Russian locale installed.
        const std::string in = dir / "firmware v1.hex";
        const std::string out = dir / "out.bin";
        testing::WriteFile(in, testing::CrLfLines(c.lines));
        warning_boxes.clear();
        question_boxes.clear();
        question_answers.clear();
        if (c.asked) question_answers = {vcl::TAnswer::kNo};
        // What the conversion has done by the time the box shows.
        std::string caption_at_box;
        std::optional<testing::Bytes> output_at_box;
        on_warning_box = [&] {
            caption_at_box = Form1->Label3->Caption();
            output_at_box = testing::ReadBytes(out);
        };
        Form1->RadioGroup1->SetItemIndex(c.direction);
        Form1->Edit1->SetText(in);
        Form1->Edit2->SetText(out);
        ClickButton(*Form1->Button3);

        TempDir reference;
        testing::RecordingStatusLine status;
        RunConversion(testing::MakeJob(c.direction, in, reference / "out.bin", status));
        const testing::Bytes expected = testing::ReadBytes(reference / "out.bin");
        EXPECT_TRUE(testing::ReadBytes(out) == expected);
        EXPECT_EQ(Form1->Label3->Caption(), status.last());
        EXPECT_TRUE(error_boxes.empty());
        EXPECT_EQ(question_boxes.size(), c.asked ? 1u : 0u);
        if (c.warning.empty()) {
            EXPECT_TRUE(warning_boxes.empty());
            continue;
        }
        ASSERT_EQ(warning_boxes.size(), 1u);
        std::string text = in + c.warning;
        text.replace(text.find("{in}"), 4, in);
        EXPECT_EQ(warning_boxes[0].text, text);
        EXPECT_EQ(warning_boxes[0].title, testing::kTestProgramTitle);
        EXPECT_EQ(caption_at_box, status.last());
        EXPECT_TRUE(output_at_box == expected);
    }
}

TEST_F(MainWindow, AFailedConversionOfASuspectTextShowsOnlyTheErrorBox) {
    TempDir dir;
    testing::WriteFile(dir / "in.hex", testing::CrLfLines(kThirtyTwoByteRecords));
    Form1->RadioGroup1->SetItemIndex(direction::kQuelmHexToBin);
    Form1->Edit1->SetText(dir / "in.hex");
    Form1->Edit2->SetText(dir / "in.hex");
    question_answers = {vcl::TAnswer::kNo};  // read as Quelm hex regardless, as ever
    ClickButton(*Form1->Button3);
    ASSERT_EQ(error_boxes.size(), 1u);
    EXPECT_EQ(
        error_boxes[0].text,
        "I/O error 32.\nThe file is in use: it is the input, or another program has it open.");
    EXPECT_TRUE(warning_boxes.empty());
}

TEST_F(MainWindow, StartsWithTheFileItWasGivenInTheInputField) {
    struct Case {
        std::vector<std::string> files;
        std::string input_field;
        std::string warning;  // empty: no warning box
    };
    const Case cases[] = {
        {{}, "", ""},
        {{"/srv/images/прошивка v1.hex"}, "/srv/images/прошивка v1.hex", ""},
        {{"fw.bin"}, "fw.bin", ""},  // as it stands, relative to where the program started
        {{"C:\\images\\a.hex", "C:\\images\\b.hex", "C:\\images\\c.hex"},
         "C:\\images\\a.hex",
         "The window converts one file at a time: of the 3 files given, the first is in the "
         "Input file field."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.files.size());
        warning_boxes.clear();
        Form1->OpenStartFiles(c.files);
        EXPECT_EQ(Form1->Edit1->Text(), c.input_field);
        EXPECT_TRUE(Form1->Edit2->Text().empty());
        EXPECT_EQ(Form1->RadioGroup1->ItemIndex(), direction::kNone);
        EXPECT_FALSE(Form1->Button1->Visible());
        if (c.warning.empty()) {
            EXPECT_TRUE(warning_boxes.empty());
        } else {
            ASSERT_EQ(warning_boxes.size(), 1u);
            EXPECT_EQ(warning_boxes[0].text, c.warning);
            EXPECT_EQ(warning_boxes[0].title, testing::kTestProgramTitle);
        }
    }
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
