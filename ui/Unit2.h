#pragma once

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QPushButton;

// The options dialog of the Quelm hex writer: which 0xFF bytes to leave out. A window of its own
// beside the main window, shown by its "Options" button and hidden again, never destroyed; the
// check boxes keep their state until the program ends.
class TForm2 : public QWidget {
  public:
    TForm2();

    QGroupBox* GroupBox1;
    QCheckBox* CheckBox1;  // leave out the trailing 0xFF bytes of each 64 KiB block
    QCheckBox* CheckBox2;  // leave out the trailing 0xFF bytes of each 16-byte line
    QPushButton* Button1;

    void Button1Click();

    void setVisible(bool visible) override;

  private:
    bool placed_ = false;
};

extern TForm2* Form2;
