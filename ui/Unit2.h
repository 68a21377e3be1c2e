#pragma once

#include "vcl/controls.h"
#include "vcl/forms.h"

// The options dialog of the Quelm hex writer: which 0xFF bytes to leave out. A window of its own
// beside the main window, shown by its "Options" button and hidden again, never destroyed; the
// check boxes keep their state until the program ends.
class TForm2 : public vcl::TForm {
  public:
    TForm2();

    vcl::TGroupBox* GroupBox1;
    vcl::TCheckBox* CheckBox1;  // leave out the trailing 0xFF bytes of each 64 KiB block
    vcl::TCheckBox* CheckBox2;  // leave out the trailing 0xFF bytes of each 16-byte line
    vcl::TButton* Button1;

    void Button1Click();

    void Showing() override;

  private:
    bool placed_ = false;
};

extern TForm2* Form2;
