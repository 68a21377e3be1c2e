#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kinds/sniffing.h"
#include "job/conversion_job.h"
#include "vcl/controls.h"
#include "vcl/dialogs.h"
#include "vcl/forms.h"
#include "vcl/status_label.h"

// The main window: choose a direction, name the input and output files, start the conversion.
// Its bottom line is the status line the conversion reports on.
class TForm1 : public vcl::TForm {
  public:
    TForm1();

    vcl::TRadioGroup* RadioGroup1;
    vcl::TButton* Button1;  // "Options", for Quelm hex output only
    vcl::TLabel* Label1;
    vcl::TEdit* Edit1;
    vcl::TSpeedButton* SpeedButton1;
    vcl::TLabel* Label2;
    vcl::TEdit* Edit2;
    vcl::TSpeedButton* SpeedButton2;
    vcl::TButton* Button3;  // "Start"
    vcl::TStatusLabel* Label3;
    std::unique_ptr<vcl::TOpenDialog> OpenDialog1;
    std::unique_ptr<vcl::TSaveDialog> SaveDialog1;

    void RadioGroup1Click();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void Button3Click();
    void Button1Click();

    // The files the program was started with ("Open with", a file dropped on its icon): the
    // first goes into the input field, as it stands. The window takes one; a warning box says so
    // when more are given.
    void OpenStartFiles(const std::vector<std::string>& files);

  private:
    // Start pressed on a complete job: asks first about a file of another kind than the
    // direction reads, then converts as answered.
    void ConvertAsAsked(binquelm::ConversionJob job);
    // The chosen direction, as it has always converted; asked_kind is what the file was asked
    // about, if it was.
    void ConvertAsChosen(binquelm::ConversionJob job,
                         std::optional<binquelm::ContentKind> asked_kind);
    // The image the file holds, as binquelm-cli to-quelm or to-bin converts it, with the start
    // of the image the user takes.
    void ConvertImage(const binquelm::ConversionJob& job, binquelm::ContentKind kind);

    // The start of the image taken for a file whose addresses are absolute, kept until the
    // program ends.
    std::optional<std::uint64_t> kept_base_;
    // What the status line showed before Start, put back when the image is not converted: the
    // start of the image declined, or the file refused.
    std::string caption_before_start_;
};

extern TForm1* Form1;

// The output name the save dialog's confirmed name becomes for a direction: without a full stop
// among its last four characters it gets ".hex" (text output) or ".bin" (binary output); ending
// in a lone full stop, it gets "hex" or "bin"; otherwise, or with no direction, it stays. Names
// are UTF-8; characters are counted as the platform's file names count them, in UTF-16 units.
std::string CompletedOutputName(std::string_view name, int direction);
