#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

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
};

extern TForm1* Form1;

// The output name the save dialog's confirmed name becomes for a direction: without a full stop
// among its last four characters it gets ".hex" (text output) or ".bin" (binary output); ending
// in a lone full stop, it gets "hex" or "bin"; otherwise, or with no direction, it stays. Names
// are UTF-8; characters are counted as the platform's file names count them, in UTF-16 units.
std::string CompletedOutputName(std::string_view name, int direction);
