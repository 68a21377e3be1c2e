#include "Unit1.h"

#include <optional>
#include <stdexcept>

#include "Unit2.h"
#include "findings/read_watch.h"
#include "report/flash_image.h"
#include "io/io_error.h"
#include "job/conversion_job.h"
#include "job/status_texts.h"
#include "job/to_conversion.h"
#include "pictures.h"
#include "toolchain_files.h"
#include "vcl/application.h"

TForm1* Form1 = nullptr;

namespace {

constexpr vcl::TPoint kDesignedPosition{192, 114};
// Designed as 249 x 325 outside a frame of a 4-pixel sizing border and a 19-pixel caption.
constexpr vcl::TSize kClientSize{249 - 2 * 4, 325 - 2 * 4 - 19};

// The output dialogs' filters: the name completion gives ".hex" or ".bin", so these are offered.
constexpr const char* kBinaryFilter = "Binary files (*.bin)|*.bin|All files (*.*)|*.*";
constexpr const char* kHexFilter = "Hex files (*.hex)|*.hex|All files (*.*)|*.*";

// The input dialog's: what toolchains write (Intel HEX, S-records, ELF, binary images), and hex
// dumps, which the dump-reading direction offers first.
constexpr const char* kFirmwareFiles =
    "Firmware files (*.hex *.ihex *.h86 *.s19 *.s28 *.s37 *.srec *.mot *.elf *.axf *.out *.bin)|"
    "*.hex;*.ihex;*.h86;*.s19;*.s28;*.s37;*.srec;*.mot;*.elf;*.axf;*.out;*.bin";
constexpr const char* kHexDumps = "Hex dumps (*.txt *.dump)|*.txt;*.dump";
constexpr const char* kAllFiles = "All files (*.*)|*.*";

// Only the last four characters of an output name are searched for a full stop; q is the 1-based
// position of the first one there, 0 for none:
//   out.dat: ".dat" q=1   out.x: "ut.x" q=3   out.: "out." q=4   out: "/out" q=0
constexpr int kExtensionTail = 4;
constexpr int kLoneFullStop = 4;

// The engine's progress on the status label, in the texts the engine makes of it.
class StatusLabelProgress final : public binquelm::StatusLine {
  public:
    explicit StatusLabelProgress(vcl::TStatusLabel& label) : label_(label) {}

    void Report(const binquelm::Progress& progress) override {
        label_.SetCaption(texts_.For(progress), RepaintOf(progress.repaint));
    }

  private:
    static vcl::TRepaint RepaintOf(binquelm::Repaint repaint) {
        switch (repaint) {
            case binquelm::Repaint::kStatusLine:
                return vcl::TRepaint::kLabel;
            case binquelm::Repaint::kWindow:
                return vcl::TRepaint::kWindow;
            case binquelm::Repaint::kNone:
                break;
        }
        return vcl::TRepaint::kNone;
    }

    vcl::TStatusLabel& label_;
    binquelm::StatusTexts texts_;
};

bool WritesText(int direction) {
    return direction % 2 == 0;
}

// The file dialogs' filters for a direction; with none chosen, none: every file shows.
std::string InputFilter(int direction) {
    if (direction == binquelm::direction::kNone) return "";
    const bool reads_dumps = direction == binquelm::direction::kStdHexToBin;
    return std::string(reads_dumps ? kHexDumps : kFirmwareFiles) + "|" +
           (reads_dumps ? kFirmwareFiles : kHexDumps) + "|" + kAllFiles;
}

std::string OutputFilter(int direction) {
    if (direction == binquelm::direction::kNone) return "";
    return WritesText(direction) ? kHexFilter : kBinaryFilter;
}

bool ReadsText(int direction) {
    return direction == binquelm::direction::kStdHexToBin ||
           direction == binquelm::direction::kQuelmHexToBin;
}

// The 1-based position of the first "." among the last `tail` UTF-16 units of a UTF-8 name, 0 for
// none. A character beyond the Basic Multilingual Plane takes two units.
int FullStopInTail(std::string_view name, int tail) {
    bool full_stop[kExtensionTail] = {};  // from the end backwards
    int units = 0;
    std::size_t end = name.size();
    while (end > 0 && units < tail) {
        std::size_t start = end - 1;
        while (start > 0 && (static_cast<unsigned char>(name[start]) & 0xC0) == 0x80)
            --start;
        const bool four_bytes = (static_cast<unsigned char>(name[start]) & 0xF8) == 0xF0;
        for (int unit = 0; unit < (four_bytes ? 2 : 1) && units < tail; ++unit)
            full_stop[units++] = name[start] == '.';
        end = start;
    }
    for (int position = 1; position <= units; ++position) {
        if (full_stop[units - position]) return position;
    }
    return 0;
}

}  // namespace

std::string CompletedOutputName(std::string_view name, int direction) {
    if (direction == binquelm::direction::kNone) return std::string(name);
    const int q = FullStopInTail(name, kExtensionTail);
    const std::string extension = WritesText(direction) ? "hex" : "bin";
    if (q == 0) return std::string(name) + "." + extension;
    if (q == kLoneFullStop) return std::string(name) + extension;
    return std::string(name);
}

TForm1::TForm1()
    : vcl::TForm("Bin to Quelm converter", kDesignedPosition, kClientSize,
                 vcl::TBorderStyle::kSizeable) {
    RadioGroup1 =
        new vcl::TRadioGroup(*this, {24, 16, 193, 105}, " Направление преобразования ",
                             std::vector<std::string>(binquelm::window::kDirectionCaptions.begin(),
                                                      binquelm::window::kDirectionCaptions.end()));
    Label1 = new vcl::TLabel(*this, {24, 136, 40, 13}, "Input file");
    Edit1 = new vcl::TEdit(*this, {24, 152, 169, 21});
    SpeedButton1 = new vcl::TSpeedButton(*this, {192, 152, 23, 22}, OpenFileGlyph());
    Label2 = new vcl::TLabel(*this, {24, 184, 48, 13}, "Output file");
    Edit2 = new vcl::TEdit(*this, {24, 200, 169, 21});
    SpeedButton2 = new vcl::TSpeedButton(*this, {192, 200, 23, 22}, SaveFileGlyph());
    Button3 = new vcl::TButton(*this, {144, 240, 73, 25}, "Start");
    Label3 = new vcl::TStatusLabel(*this, {8, 272, 225, 13});
    // Created last, so that it lies over the radio group, beside its third item.
    Button1 = new vcl::TButton(*this, {152, 75, 49, 17}, "Options");
    Button1->Hide();
    OpenDialog1 = std::make_unique<vcl::TOpenDialog>();
    SaveDialog1 = std::make_unique<vcl::TSaveDialog>();

    SetTabOrder({RadioGroup1, Edit1, Edit2, Button3, Button1});
    // Every failure reaches the error box as the engine words it for one: with a full stop after
    // a text whose last character sorts after it.
    if (vcl::Application != nullptr) vcl::Application->SetFailureText(&binquelm::ErrorBoxText);
    Edit1->SetFocus();

    RadioGroup1->OnClick = [this] { RadioGroup1Click(); };
    SpeedButton1->OnClick = [this] { SpeedButton1Click(); };
    SpeedButton2->OnClick = [this] { SpeedButton2Click(); };
    Button3->OnClick = [this] { Button3Click(); };
    Button1->OnClick = [this] { Button1Click(); };
}

void TForm1::RadioGroup1Click() {
    const int direction = RadioGroup1->ItemIndex();
    OpenDialog1->SetFilter(InputFilter(direction));
    SaveDialog1->SetFilter(OutputFilter(direction));
    Button1->SetVisible(direction == binquelm::direction::kBinToQuelmHex);
    if (!Button1->Visible()) Form2->Hide();
}

void TForm1::SpeedButton1Click() {
    if (OpenDialog1->Execute(*this)) Edit1->SetText(OpenDialog1->FileName());
}

void TForm1::SpeedButton2Click() {
    if (!SaveDialog1->Execute(*this)) return;
    Edit2->SetText(CompletedOutputName(SaveDialog1->FileName(), RadioGroup1->ItemIndex()));
}

void TForm1::Button3Click() {
    binquelm::ConversionJob job;
    job.direction = RadioGroup1->ItemIndex();
    job.input_path = Edit1->Text();
    job.output_path = Edit2->Text();
    job.options.OmitFFAtSegmentEnd = Form2->CheckBox1->Checked();
    job.options.OmitFFAtLineEnd = Form2->CheckBox2->Checked();
    if (binquelm::CheckJob(job) != binquelm::JobCheck::kComplete) return;
    caption_before_start_ = Label3->Caption();
    try {
        ConvertAsAsked(job);
    } catch (const binquelm::IoError& failure) {
        // The error box's text, and on a second line what it means, as binquelm-cli says it.
        vcl::Application->ShowException(failure, binquelm::window::IoErrorDetail(failure, job));
    }
}

void TForm1::ConvertAsAsked(binquelm::ConversionJob job) {
    // Before the input is opened to tell what it is: opening a named pipe would wait.
    binquelm::RefuseNamedPipes(job);
    const std::optional<binquelm::ContentKind> kind = binquelm::window::KindToAskAbout(job);
    if (kind) {
        switch (vcl::Application->Ask(binquelm::window::KindQuestion(job, *kind, kept_base_))) {
            case vcl::TAnswer::kCancel:
                return;
            case vcl::TAnswer::kYes:
                ConvertImage(job, *kind);
                return;
            case vcl::TAnswer::kNo:
                break;
        }
    }
    ConvertAsChosen(job, kind);
}

void TForm1::ConvertAsChosen(binquelm::ConversionJob job,
                             std::optional<binquelm::ContentKind> asked_kind) {
    StatusLabelProgress status(*Label3);
    job.status = &status;
    // A text-to-binary read is watched, as binquelm-cli watches it, so that a text the forgiving
    // read takes otherwise than meant (an image of 0xFF from records it skipped) is not flashed
    // unwarned. The watch leaves the output and the status texts as they are.
    std::optional<binquelm::ReadWatch> watch;
    if (ReadsText(job.direction)) job.watch = &watch.emplace(binquelm::ReadWatch::Output::kWrite);
    binquelm::RunConversion(job);
    if (watch && !watch->findings.empty()) {
        const auto seems =
            asked_kind ? asked_kind : binquelm::window::WhatItSeemsToBe(job.input_path);
        vcl::Application->ShowWarning(
            binquelm::window::SuspectTextWarning(job.input_path, job.direction, *watch, seems));
    }
}

void TForm1::ConvertImage(const binquelm::ConversionJob& job, binquelm::ContentKind kind) {
    namespace window = binquelm::window;
    const std::string& name = job.input_path;
    std::optional<std::uint64_t> base =
        window::TakesStart(kind) ? kept_base_ : std::optional<std::uint64_t>();
    binquelm::AnyInputJob image = window::ImageJob(job, kind, base.value_or(0));
    // A hex dump is read forgivingly, and watched as its own direction watches it.
    std::optional<binquelm::ReadWatch> watch;
    if (kind == binquelm::ContentKind::kHexDump)
        image.job.watch = &watch.emplace(binquelm::ReadWatch::Output::kWrite);
    binquelm::AnyInputOutcome outcome;
    for (;;) {
        StatusLabelProgress status(*Label3);
        image.job.status = &status;
        try {
            outcome = binquelm::ConvertAnyInput(
                image, binquelm::StartFlashInput(binquelm::NativeFile::OpenInput(name)));
            break;
        } catch (const binquelm::LoadRefused& refusal) {
            // Nothing was written: the status line is as it was before Start.
            Label3->SetCaption(caption_before_start_, vcl::TRepaint::kLabel);
            vcl::Application->ShowException(
                std::runtime_error(window::RefusalText(name, image.kind)),
                window::FaultLines(name, refusal.faults()));
            return;
        } catch (const binquelm::LoadOutsideImage& outside) {
            const auto fits = outside.fitting_base();
            Label3->SetCaption(caption_before_start_, vcl::TRepaint::kLabel);
            if (!fits || fits == base) {
                vcl::Application->ShowException(
                    std::runtime_error(window::NoBaseFitsText(name, outside)));
                return;
            }
            if (vcl::Application->Ask(window::BaseQuestion(name, outside, base),
                                      vcl::TQuestionButtons::kYesNo) != vcl::TAnswer::kYes) {
                return;  // declined: nothing converted
            }
            kept_base_ = base = fits;
            image.base = *fits;
        }
    }
    if (!outcome.warnings.empty()) {
        vcl::Application->ShowWarning(
            window::StrictWarningsText(name, outcome.kind, outcome.warnings));
    }
    if (watch && !watch->findings.empty()) {
        vcl::Application->ShowWarning(window::SuspectTextWarning(
            name, binquelm::direction::kStdHexToBin, *watch, binquelm::ContentKind::kHexDump));
    }
}

void TForm1::Button1Click() {
    Form2->Show();
}

void TForm1::OpenStartFiles(const std::vector<std::string>& files) {
    if (files.empty()) return;
    Edit1->SetText(files.front());
    if (files.size() > 1) {
        vcl::Application->ShowWarning("The window converts one file at a time: of the " +
                                      std::to_string(files.size()) +
                                      " files given, the first is in the Input file field.");
    }
}
