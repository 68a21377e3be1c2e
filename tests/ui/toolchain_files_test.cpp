// Start pressed on a file of another kind than the direction reads: the window asks first and
// converts as answered; a file of the kind the direction reads converts as it always has. The
// same tests run on every backend.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "elf_test_file.h"
#include "firmware_text_files.h"
#include "forms_test.h"
#include "job/conversion_job.h"
#include "test_support.h"

namespace binquelm {
namespace {

using testing::Bytes;
using testing::ClickButton;
using testing::CrLfLines;
using testing::FormsTest;
using testing::TempDir;
using vcl::TAnswer;
using vcl::TQuestionButtons;

constexpr std::uint64_t kFlash = 0x08000000;
constexpr std::uint64_t kSecondPiece = 0x4000;  // the second piece's offset from the flash's start

// A small program for flash at 0x08000000 in the forms a toolchain writes it (an ELF, S-records,
// objcopy's Intel HEX with its start address record), in the program's own forms, and what each
// conversion of it must write.
struct Firmware {
    explicit Firmware(const TempDir& dir) : dir(dir) {
        const Bytes vectors = testing::Counting(0x300, 7);
        const Bytes data = testing::Counting(0x40, 0x90);
        image = Bytes(0x80000, 0xFF);  // to-bin pads to 512 KiB
        std::copy(vectors.begin(), vectors.end(), image.begin());
        std::copy(data.begin(), data.end(), image.begin() + kSecondPiece);

        testing::ElfTestFile elf(false, false);
        elf.entry = kFlash + 0x101;
        elf.Put(0x100, vectors);
        elf.Put(0x400, data);
        elf.AddSegment(0x100, vectors.size(), kFlash, kFlash);
        elf.AddSegment(0x400, data.size(), kFlash + kSecondPiece, kFlash + kSecondPiece);
        elf.AddSection(".text", kFlash, 0x100, vectors.size());
        elf.AddSection(".data", kFlash + kSecondPiece, 0x400, data.size());
        testing::WriteFile(dir / "app.elf", elf.Build());

        auto srecords = testing::SRecords(kFlash, vectors, false);
        const auto rest = testing::SRecords(kFlash + kSecondPiece, data);
        srecords.insert(srecords.end(), rest.begin(), rest.end());
        testing::WriteFile(dir / "app.s19", CrLfLines(srecords));

        auto intel = testing::IntelHex(kFlash, vectors, false);
        const auto second = testing::IntelHex(kFlash + kSecondPiece, data, false);
        intel.insert(intel.end(), second.begin(), second.end());
        intel.push_back(testing::IntelRecord(5, 0, {0x08, 0x00, 0x01, 0x01}));
        intel.push_back(testing::IntelRecord(1, 0, {}));
        testing::WriteFile(dir / "app.hex", CrLfLines(intel));

        // Records of 32 bytes at 0, as srec_cat writes Intel HEX: standard Intel HEX that needs
        // no start of the image.
        testing::WriteFile(
            dir / "at0.hex",
            CrLfLines({testing::IntelRecord(0, 0, Bytes(vectors.begin(), vectors.begin() + 32)),
                       testing::IntelRecord(1, 0, {})}));
        at0_image = Bytes(0x80000, 0xFF);
        std::copy(vectors.begin(), vectors.begin() + 32, at0_image.begin());

        testing::WriteFile(dir / "image.bin", image);
        Reference(direction::kBinToQuelmHex, "image.bin", "image.hex");  // Quelm hex
        testing::WriteFile(dir / "small.bin", testing::Counting(0x50));
        Reference(direction::kBinToStdHex, "small.bin", "small.dump");
        Reference(direction::kBinToQuelmHex, "small.bin", "small.hex");
    }

    // What a direction writes of a file, as the engine's existing direction writes it; gives the
    // last status text it reported.
    std::string Reference(ConversionDirection chosen, const std::string& input,
                          const std::string& output) const {
        testing::RecordingStatusLine status;
        RunConversion(testing::MakeJob(chosen, dir / input, dir / output, status));
        return status.last();
    }

    const TempDir& dir;
    Bytes image;
    Bytes at0_image;
};

// What Start writes, and which boxes it shows, for a direction, an input and the user's answers.
struct Row {
    const char* name;
    int direction;
    const char* input;
    std::vector<TAnswer> answers;
    // What the output must be: "image" (the image the file holds, in the direction's output form),
    // "as chosen" (what the direction has always written of it), "nothing" (no output), or a
    // reference file's name.
    std::string expected;
    int questions;     // the question about the file's kind, then the one about the start
    bool warning_box;  // after the conversion
};

void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

class StartingOnAFile : public FormsTest, public ::testing::WithParamInterface<Row> {};

TEST_P(StartingOnAFile, WritesWhatTheAnswersChooseAndShowsTheBoxesItShould) {
    const Row& row = GetParam();
    TempDir dir;
    const Firmware firmware(dir);
    const std::string out = dir / "out.file";
    question_answers.assign(row.answers.begin(), row.answers.end());
    Form1->RadioGroup1->SetItemIndex(row.direction);
    Form1->Edit1->SetText(dir / row.input);
    Form1->Edit2->SetText(out);
    ClickButton(*Form1->Button3);
    ProcessEvents();

    ASSERT_EQ(static_cast<int>(question_boxes.size()), row.questions);
    for (std::size_t i = 0; i < question_boxes.size(); ++i) {
        EXPECT_EQ(question_boxes[i].title, testing::kTestProgramTitle);
        // The file's kind: Yes, No or Cancel; the start of the image: Yes or No.
        EXPECT_EQ(question_boxes[i].buttons,
                  i == 0 ? TQuestionButtons::kYesNoCancel : TQuestionButtons::kYesNo);
        EXPECT_EQ(
            question_boxes[i].text.rfind(
                i == 0 ? dir / row.input + " is " : dir / row.input + " lies at 0x08000000", 0),
            0u)
            << question_boxes[i].text;
    }
    EXPECT_TRUE(question_answers.empty()) << "answers left unasked";
    EXPECT_TRUE(error_boxes.empty()) << error_boxes.front().text;
    EXPECT_EQ(warning_boxes.size(), row.warning_box ? 1u : 0u);

    if (row.expected == "nothing") {
        EXPECT_FALSE(std::filesystem::exists(testing::FilePath(out)));
        EXPECT_EQ(Form1->Label3->Caption(), "");  // as before Start
        return;
    }
    std::string reference = row.expected;
    std::string last_status = "Готово!";
    if (row.expected == "as chosen") {
        last_status = firmware.Reference(row.direction, row.input, "chosen.out");
        reference = "chosen.out";
    }
    if (row.expected == "image") {
        if (row.direction == direction::kBinToQuelmHex) {
            reference = "image.hex";
        } else {
            EXPECT_TRUE(testing::ReadBytes(out) == firmware.image);
            reference.clear();
        }
    }
    if (row.expected == "at0 image") {
        EXPECT_TRUE(testing::ReadBytes(out) == firmware.at0_image);
        reference.clear();
    }
    if (!reference.empty()) {
        EXPECT_TRUE(testing::ReadBytes(out) == testing::ReadBytes(dir / reference))
            << "the output differs from " << reference;
    }
    EXPECT_EQ(Form1->Label3->Caption(), last_status);
}

using enum TAnswer;

INSTANTIATE_TEST_SUITE_P(
    Rows, StartingOnAFile,
    ::testing::Values(
        // "bin-->hex for Quelm" asks about every kind of file but a binary one.
        Row{"ToQuelm_Elf_Yes_Yes", 2, "app.elf", {kYes, kYes}, "image", 2, false},
        Row{"ToQuelm_Elf_Yes_NoStart", 2, "app.elf", {kYes, kNo}, "nothing", 2, false},
        Row{"ToQuelm_Elf_No", 2, "app.elf", {kNo}, "as chosen", 1, false},
        Row{"ToQuelm_Elf_Cancel", 2, "app.elf", {kCancel}, "nothing", 1, false},
        Row{"ToQuelm_SRecords_Yes_Yes", 2, "app.s19", {kYes, kYes}, "image", 2, false},
        Row{"ToQuelm_SRecords_No", 2, "app.s19", {kNo}, "as chosen", 1, false},
        Row{"ToQuelm_IntelHex_Yes_Yes", 2, "app.hex", {kYes, kYes}, "image", 2, false},
        Row{"ToQuelm_IntelHex_Cancel", 2, "app.hex", {kCancel}, "nothing", 1, false},
        // Quelm hex holds image offsets: its image is rewritten as it was, with no start asked.
        Row{"ToQuelm_QuelmHex_Yes", 2, "image.hex", {kYes}, "image.hex", 1, false},
        Row{"ToQuelm_QuelmHex_No", 2, "image.hex", {kNo}, "as chosen", 1, false},
        Row{"ToQuelm_Dump_Yes", 2, "small.dump", {kYes}, "small.hex", 1, false},
        Row{"ToQuelm_Dump_No", 2, "small.dump", {kNo}, "as chosen", 1, false},
        Row{"ToQuelm_Binary", 2, "image.bin", {}, "as chosen", 0, false},
        // "hex for Quelm-->bin" asks about the toolchains' kinds only.
        Row{"ToBin_Elf_Yes_Yes", 3, "app.elf", {kYes, kYes}, "image", 2, false},
        Row{"ToBin_Elf_Yes_NoStart", 3, "app.elf", {kYes, kNo}, "nothing", 2, false},
        Row{"ToBin_Elf_No", 3, "app.elf", {kNo}, "as chosen", 1, true},
        Row{"ToBin_Elf_Cancel", 3, "app.elf", {kCancel}, "nothing", 1, false},
        Row{"ToBin_SRecords_Yes_Yes", 3, "app.s19", {kYes, kYes}, "image", 2, false},
        Row{"ToBin_SRecords_No", 3, "app.s19", {kNo}, "as chosen", 1, true},
        Row{"ToBin_IntelHex_Yes_Yes", 3, "app.hex", {kYes, kYes}, "image", 2, false},
        Row{"ToBin_IntelHex_No", 3, "app.hex", {kNo}, "as chosen", 1, true},
        Row{"ToBin_IntelHexAt0_Yes", 3, "at0.hex", {kYes}, "at0 image", 1, false},
        Row{"ToBin_QuelmHex", 3, "image.hex", {}, "as chosen", 0, false},
        Row{"ToBin_Dump", 3, "small.dump", {}, "as chosen", 0, true},
        Row{"ToBin_Binary", 3, "small.bin", {}, "as chosen", 0, true},
        // The dump directions ask nothing.
        Row{"ToDump_Elf", 0, "app.elf", {}, "as chosen", 0, false},
        Row{"ToDump_QuelmHex", 0, "image.hex", {}, "as chosen", 0, false},
        Row{"FromDump_Dump", 1, "small.dump", {}, "as chosen", 0, false},
        Row{"FromDump_SRecords", 1, "app.s19", {}, "as chosen", 0, true},
        Row{"FromDump_QuelmHex", 1, "image.hex", {}, "as chosen", 0, true}),
    [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

using ToolchainFiles = FormsTest;

// Starts the window on a file of dir with a direction, the given answers queued.
void Start(const TempDir& dir, int chosen, const std::string& input, const std::string& output) {
    Form1->RadioGroup1->SetItemIndex(chosen);
    Form1->Edit1->SetText(dir / input);
    Form1->Edit2->SetText(dir / output);
    ClickButton(*Form1->Button3);
}

TEST_F(ToolchainFiles, TheQuestionsSayWhatTheFileIsAndWhatEachAnswerDoes) {
    TempDir dir;
    const Firmware firmware(dir);
    const std::string elf = dir / "app.elf";
    question_answers = {kYes, kYes, kCancel, kCancel};
    Start(dir, direction::kBinToQuelmHex, "app.elf", "out.hex");
    Start(dir, direction::kQuelmHexToBin, "app.s19", "s19.bin");
    // Quelm hex holds image offsets: its question names no start, whatever was taken.
    Start(dir, direction::kBinToQuelmHex, "image.hex", "q.hex");
    ASSERT_EQ(question_boxes.size(), 4u);
    EXPECT_EQ(question_boxes[0].text,
              elf +
                  " is an ELF file, not a binary image.\n\n"
                  "Convert the image it holds, as binquelm-cli to-quelm does?\n\n"
                  "No converts the file's own bytes as they stand; Cancel converts nothing.");
    EXPECT_EQ(question_boxes[1].text,
              elf +
                  " lies at 0x08000000 to 0x0800403F. Take 0x08000000 as the start of the "
                  "image?\n\n"
                  "The start is kept for later files until the program ends. No converts nothing.");
    // The start taken is shown in the question next time.
    EXPECT_EQ(question_boxes[2].text,
              dir / "app.s19" +
                  " is Motorola S-records, not Quelm hex.\n\n"
                  "Read it as Motorola S-records, strictly, from 0x08000000 on (the start of the "
                  "image taken before), as binquelm-cli to-bin --base 0x08000000 does?\n\n"
                  "No reads it as Quelm hex regardless; Cancel converts nothing.");
    EXPECT_EQ(question_boxes[3].text,
              dir / "image.hex" +
                  " is Quelm hex (Intel HEX), not a binary image.\n\n"
                  "Convert the image it holds, as binquelm-cli to-quelm does?\n\n"
                  "No converts the file's own bytes as they stand; Cancel converts nothing.");
}

TEST_F(ToolchainFiles, StandardIntelHexIsNamedSoInTheQuestion) {
    TempDir dir;
    const Firmware firmware(dir);
    Start(dir, direction::kQuelmHexToBin, "app.hex", "out.bin");  // Escape: Cancel
    ASSERT_EQ(question_boxes.size(), 1u);
    EXPECT_EQ(question_boxes[0].text,
              dir / "app.hex" +
                  " is standard Intel HEX, not Quelm hex.\n\n"
                  "Read it as Intel HEX, strictly, as binquelm-cli to-bin does?\n\n"
                  "No reads it as Quelm hex regardless; Cancel converts nothing.");
    EXPECT_FALSE(std::filesystem::exists(testing::FilePath(dir / "out.bin")));
}

TEST_F(ToolchainFiles, TheStartTakenIsKeptUntilAFileLiesElsewhere) {
    TempDir dir;
    const Firmware firmware(dir);
    testing::WriteFile(dir / "ram.s19", CrLfLines(testing::SRecords(0x20000000, {1, 2, 3, 4})));
    question_answers = {kYes, kYes};
    Start(dir, direction::kBinToQuelmHex, "app.elf", "elf.hex");
    EXPECT_EQ(question_boxes.size(), 2u);

    // The start taken before fits: only the question about the kind.
    question_boxes.clear();
    question_answers = {kYes};
    Start(dir, direction::kQuelmHexToBin, "app.hex", "hex.bin");
    EXPECT_EQ(question_boxes.size(), 1u);
    EXPECT_TRUE(testing::ReadBytes(dir / "hex.bin") == firmware.image);

    // A file elsewhere: the start that fits it is offered, and taken from then on.
    question_boxes.clear();
    question_answers = {kYes, kYes};
    Start(dir, direction::kQuelmHexToBin, "ram.s19", "ram.bin");
    ASSERT_EQ(question_boxes.size(), 2u);
    EXPECT_EQ(question_boxes[1].text,
              dir / "ram.s19" +
                  " lies at 0x20000000 to 0x20000003, outside the image from 0x08000000 on. "
                  "Take 0x20000000 as the start of the image?\n\n"
                  "The start is kept for later files until the program ends. No converts nothing.");
    Bytes ram(0x80000, 0xFF);
    std::copy_n(Bytes{1, 2, 3, 4}.begin(), 4, ram.begin());
    EXPECT_TRUE(testing::ReadBytes(dir / "ram.bin") == ram);
    question_boxes.clear();
    question_answers = {kCancel};
    Start(dir, direction::kQuelmHexToBin, "app.elf", "none.bin");
    ASSERT_EQ(question_boxes.size(), 1u);
    EXPECT_NE(question_boxes[0].text.find("from 0x20000000 on"), std::string::npos);

    // Quelm hex holds image offsets: it starts at 0 whatever start was taken.
    question_boxes.clear();
    question_answers = {kYes};
    Start(dir, direction::kBinToQuelmHex, "image.hex", "again.hex");
    EXPECT_EQ(question_boxes.size(), 1u);
    EXPECT_EQ(testing::ReadText(dir / "again.hex"), testing::ReadText(dir / "image.hex"));
    EXPECT_TRUE(error_boxes.empty());
}

TEST_F(ToolchainFiles, DataNoStartFitsIsRefusedWithTheReason) {
    TempDir dir;
    auto lines = testing::SRecords(0, {1, 2}, false);
    const auto high = testing::SRecords(kFlash, {3, 4});
    lines.insert(lines.end(), high.begin(), high.end());
    testing::WriteFile(dir / "wide.s19", CrLfLines(lines));
    question_answers = {kYes};
    Start(dir, direction::kBinToQuelmHex, "wide.s19", "out.hex");
    EXPECT_EQ(question_boxes.size(), 1u);  // no start to offer
    ASSERT_EQ(error_boxes.size(), 1u);
    EXPECT_EQ(error_boxes[0].text,
              dir / "wide.s19" +
                  ": data at 0x00000000 to 0x08000001 spans more than the 2 MiB image, so no start "
                  "of the image fits it; nothing written.");
    EXPECT_FALSE(std::filesystem::exists(testing::FilePath(dir / "out.hex")));
    EXPECT_EQ(Form1->Label3->Caption(), "");  // as before Start: nothing is converted
}

TEST_F(ToolchainFiles, AStrictReadsFaultsAreListedAsTheCommandLineListsThemAndNothingIsWritten) {
    TempDir dir;
    // Seven records with a wrong checksum, and no termination record.
    auto lines = testing::SRecords(kFlash, testing::Counting(16 * 8), false);
    std::string checksum_faults;  // as the command line lists them: the first five
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string right = lines[i].substr(lines[i].size() - 2);
        lines[i].back() = lines[i].back() == '0' ? '1' : '0';
        if (i <= 5) {
            checksum_faults += "line " + std::to_string(i + 1) + ": the checksum is " +
                               lines[i].substr(lines[i].size() - 2) + "; the right one is " +
                               right + "\n";
        }
    }
    testing::WriteFile(dir / "bad.s19", CrLfLines(lines));
    testing::WriteFile(dir / "out.bin", "earlier");
    question_answers = {kYes};
    Start(dir, direction::kQuelmHexToBin, "bad.s19", "out.bin");
    EXPECT_EQ(question_boxes.size(), 1u);
    ASSERT_EQ(error_boxes.size(), 1u);
    const std::string bad = dir / "bad.s19";
    // The box's own line, then apart from it the listing: five faults of the kind, the rest
    // counted, and the last line's fault.
    EXPECT_EQ(error_boxes[0].text,
              bad + ": reading it as Motorola S-records found faults; nothing written.\n\n" +
                  checksum_faults +
                  "line 8: the file ends here, without a termination record (S7, S8 or S9): it "
                  "may be cut short\n"
                  "7 places of one kind (checksum), 5 listed\n"
                  "binquelm-cli check --all " +
                  bad + " lists every one.");
    EXPECT_EQ(testing::ReadText(dir / "out.bin"), "earlier");
    EXPECT_EQ(Form1->Label3->Caption(), "");  // as before Start: nothing is converted
    EXPECT_TRUE(warning_boxes.empty());
}

TEST_F(ToolchainFiles, WarningsOfAStrictReadFollowTheConversion) {
    TempDir dir;
    const Firmware firmware(dir);
    // Padding after the termination record, as a file cut from a sector holds it.
    testing::WriteFile(dir / "padded.s19",
                       testing::ReadText(dir / "app.s19") + std::string(64, '\0'));
    question_answers = {kYes, kYes};
    Start(dir, direction::kQuelmHexToBin, "padded.s19", "out.bin");
    EXPECT_TRUE(testing::ReadBytes(dir / "out.bin") == firmware.image);
    ASSERT_EQ(warning_boxes.size(), 1u);
    EXPECT_EQ(warning_boxes[0].text,
              dir / "padded.s19" +
                  " was converted, but reading it as Motorola S-records found this:\n"
                  "line 54: what follows the termination record (S7, S8 or S9) is padding (NUL, "
                  "0xFF or blank bytes), which is not read");
}

TEST_F(ToolchainFiles, TheWarningBoxNamesWhatTheFileSeemsToBeAndWhatToDoInTheWindow) {
    TempDir dir;
    const Firmware firmware(dir);
    struct Case {
        int direction;
        const char* input;
        std::vector<TAnswer> answers;
        std::string warning;  // after the input's name
    };
    const Case cases[] = {
        {direction::kQuelmHexToBin,
         "app.s19",
         {kNo},
         " is not Quelm hex. The output holds only 0xFF bytes.\n\nIt seems to be Motorola "
         "S-records: choose 'hex for Quelm-->bin' again and answer Yes to read it as Motorola "
         "S-records."},
        {direction::kQuelmHexToBin,
         "app.elf",
         {kNo},
         " is not Quelm hex. The output holds only 0xFF bytes.\n\nIt seems to be an ELF file: "
         "choose 'hex for Quelm-->bin' again and answer Yes to read it as an ELF file."},
        {direction::kQuelmHexToBin,
         "small.dump",
         {},
         " is not Quelm hex. The output holds only 0xFF bytes.\n\nIt seems to be a hex dump: "
         "choose 'standart hex-->bin' to read it as one."},
        {direction::kStdHexToBin,
         "image.hex",
         {},
         " is not a hex dump. The output is empty.\n\nIt seems to be Quelm hex (Intel HEX): "
         "choose 'hex for Quelm-->bin' to read it as Quelm hex."},
        {direction::kStdHexToBin,
         "app.s19",
         {},
         " is not a hex dump. The output is empty.\n\nIt seems to be Motorola S-records: choose "
         "'hex for Quelm-->bin' and answer Yes to read it as Motorola S-records."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        warning_boxes.clear();
        question_answers.assign(c.answers.begin(), c.answers.end());
        Start(dir, c.direction, c.input, "out.bin");
        ASSERT_EQ(warning_boxes.size(), 1u);
        EXPECT_EQ(warning_boxes[0].text, dir / c.input + c.warning);
    }
}

TEST_F(ToolchainFiles, AStrictReadShowsItsProgressInTheExistingStatusTexts) {
    TempDir dir;
    // Three 64 KiB blocks, so that the per cent of the text written moves.
    testing::ElfTestFile elf(false, false);
    const Bytes code = testing::Counting(3 * 0x10000, 1);
    elf.Put(0x1000, code);
    elf.AddSegment(0x1000, code.size(), kFlash, kFlash);
    elf.AddSection(".text", kFlash, 0x1000, code.size());
    testing::WriteFile(dir / "big.elf", elf.Build());
    question_answers = {kYes, kYes};
    ShowMainWindow();
    std::optional<testing::PaintRecorder> recorder(std::in_place, *Form1, *Form1->Label3);
    Start(dir, direction::kBinToQuelmHex, "big.elf", "out.hex");
    ProcessEvents();
    ASSERT_FALSE(recorder->label_paints.empty());
    EXPECT_EQ(recorder->label_paints.front(), "Подождите...");
    // Each painted text is one the program had before: no other is made for this read.
    const auto existing = [](const std::string& text) {
        const std::string percent = "Выполнено ", sign = " %";
        if (text == "Подождите..." || text == "Готово!") return true;
        if (!text.starts_with(percent) || !text.ends_with(sign)) return false;
        const std::string number =
            text.substr(percent.size(), text.size() - percent.size() - sign.size());
        return !number.empty() && number.size() <= 3 &&
               number.find_first_not_of("0123456789") == std::string::npos;
    };
    for (const std::string& painted : recorder->label_paints)
        EXPECT_TRUE(existing(painted)) << painted;
    EXPECT_EQ(recorder->label_paints.back(), "Готово!");
    recorder.reset();
    EXPECT_TRUE(error_boxes.empty());
}

TEST_F(ToolchainFiles, AFileErrorOfTheImagesConversionSaysWhatItMeansOnASecondLine) {
    TempDir dir;
    const Firmware firmware(dir);
    question_answers = {kYes, kYes};
    Start(dir, direction::kBinToQuelmHex, "app.elf", "no folder/out.hex");
    ASSERT_EQ(error_boxes.size(), 1u);
    EXPECT_EQ(error_boxes[0].text, "Invalid filename.\nNo such folder, or not a valid file name.");

    // So does the direction's own conversion.
    Start(dir, direction::kBinToStdHex, "app.elf", "no folder/out.hex");
    ASSERT_EQ(error_boxes.size(), 2u);
    EXPECT_EQ(error_boxes[1].text, "Invalid filename.\nNo such folder, or not a valid file name.");
}

}  // namespace
}  // namespace binquelm
