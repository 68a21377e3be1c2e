#pragma once

#include <QWidget>
#include <memory>

#include "vcl/file_dialogs.h"
#include "vcl/file_name_edit.h"
#include "vcl/radio_group.h"
#include "vcl/speed_button.h"
#include "vcl/status_label.h"

class QLabel;
class QPushButton;

// The main window: choose a direction, name the input and output files, start the conversion.
// Its bottom line is the status line the conversion reports on.
class TForm1 : public QWidget {
  public:
    TForm1();

    vcl::TRadioGroup* RadioGroup1;
    QPushButton* Button1;  // "Options", for Quelm hex output only
    QLabel* Label1;
    vcl::TEdit* Edit1;
    vcl::TSpeedButton* SpeedButton1;
    QLabel* Label2;
    vcl::TEdit* Edit2;
    vcl::TSpeedButton* SpeedButton2;
    QPushButton* Button3;  // "Start"
    vcl::TStatusLabel* Label3;
    std::unique_ptr<vcl::TOpenDialog> OpenDialog1;
    std::unique_ptr<vcl::TSaveDialog> SaveDialog1;

    void RadioGroup1Click();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void Button3Click();
    void Button1Click();
};

extern TForm1* Form1;

// The output name the save dialog's confirmed name becomes for a direction: without a full stop
// among its last four characters it gets ".hex" (text output) or ".bin" (binary output); ending
// in a lone full stop, it gets "hex" or "bin"; otherwise, or with no direction, it stays.
QString CompletedOutputName(const QString& name, int direction);
