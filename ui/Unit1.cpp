#include "Unit1.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "Unit2.h"
#include "conversion_job.h"
#include "pictures.h"
#include "vcl/application.h"

TForm1* Form1 = nullptr;

namespace {

constexpr QPoint kDesignedPosition(192, 114);
// Designed as 249 x 325 outside a frame of a 4-pixel sizing border and a 19-pixel caption.
constexpr QSize kClientSize(249 - 2 * 4, 325 - 2 * 4 - 19);

constexpr const char* kBinaryFilter = "Binary files (*.bin)|*.bin|All files (*.*)|*.*";
constexpr const char* kHexFilter = "Hex files (*.hex)|*.hex|All files (*.*)|*.*";

// Only the last four characters of an output name are searched for a full stop; q is the 1-based
// position of the first one there, 0 for none:
//   out.dat: ".dat" q=1   out.x: "ut.x" q=3   out.: "out." q=4   out: "/out" q=0
constexpr int kExtensionTail = 4;
constexpr int kLoneFullStop = 4;

bool WritesText(int direction) {
    return direction % 2 == 0;
}

// An auto-sized label: at least the designed size, grown to show its whole caption.
QLabel* NewLabel(const QString& caption, const QRect& designed, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    label->setGeometry(designed);
    label->resize(std::max(designed.width(), label->sizeHint().width()), designed.height());
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QPushButton* NewButton(const QString& caption, const QRect& bounds, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(bounds);
    button->setAutoDefault(true);  // Enter presses the button that has the focus
    return button;
}

// Paths go to the engine in the file system's encoding.
std::string EnginePath(const QString& text) {
    return QFile::encodeName(text).toStdString();
}

}  // namespace

QString CompletedOutputName(const QString& name, int direction) {
    if (direction == binquelm::direction::kNone) return name;
    const int q = static_cast<int>(name.right(kExtensionTail).indexOf('.')) + 1;  // 0: none
    const QString extension = WritesText(direction) ? "hex" : "bin";
    if (q == 0) return name + "." + extension;
    if (q == kLoneFullStop) return name + extension;
    return name;
}

TForm1::TForm1() {
    setWindowTitle("Bin to Quelm converter");
    setWindowIcon(ApplicationIcon());
    move(kDesignedPosition);
    resize(kClientSize);

    RadioGroup1 = new vcl::TRadioGroup(
        " Направление преобразования ",
        {"bin-->standart hex", "standart hex-->bin", "bin-->hex for Quelm", "hex for Quelm-->bin"},
        this);
    RadioGroup1->setGeometry(24, 16, 193, 105);
    Button1 = NewButton("Options", QRect(152, 75, 49, 17), this);
    Button1->hide();
    Button1->raise();  // over the radio group, beside its third item
    Label1 = NewLabel("Input file", QRect(24, 136, 40, 13), this);
    Edit1 = new vcl::TEdit(this);
    Edit1->setGeometry(24, 152, 169, 21);
    SpeedButton1 = new vcl::TSpeedButton(OpenFileGlyph(), this);
    SpeedButton1->setGeometry(192, 152, 23, 22);
    Label2 = NewLabel("Output file", QRect(24, 184, 48, 13), this);
    Edit2 = new vcl::TEdit(this);
    Edit2->setGeometry(24, 200, 169, 21);
    SpeedButton2 = new vcl::TSpeedButton(SaveFileGlyph(), this);
    SpeedButton2->setGeometry(192, 200, 23, 22);
    Button3 = NewButton("Start", QRect(144, 240, 73, 25), this);
    Label3 = new vcl::TStatusLabel(this);
    Label3->setGeometry(8, 272, 225, 13);
    OpenDialog1 = std::make_unique<vcl::TOpenDialog>();
    SaveDialog1 = std::make_unique<vcl::TSaveDialog>();

    // Tab order: the direction group (its chosen item), Edit1, Edit2, "Start", "Options".
    QWidget* previous = RadioGroup1->Item(0);
    for (int index = 1; index < RadioGroup1->ItemCount(); ++index) {
        setTabOrder(previous, RadioGroup1->Item(index));
        previous = RadioGroup1->Item(index);
    }
    for (QWidget* next : {static_cast<QWidget*>(Edit1), static_cast<QWidget*>(Edit2),
                          static_cast<QWidget*>(Button3), static_cast<QWidget*>(Button1)}) {
        setTabOrder(previous, next);
        previous = next;
    }
    Edit1->setFocus();

    RadioGroup1->SetOnClick([this] { RadioGroup1Click(); });
    vcl::OnEvent(SpeedButton1, &QToolButton::clicked, [this] { SpeedButton1Click(); });
    vcl::OnEvent(SpeedButton2, &QToolButton::clicked, [this] { SpeedButton2Click(); });
    vcl::OnEvent(Button3, &QPushButton::clicked, [this] { Button3Click(); });
    vcl::OnEvent(Button1, &QPushButton::clicked, [this] { Button1Click(); });
}

void TForm1::RadioGroup1Click() {
    const bool writes_text = WritesText(RadioGroup1->ItemIndex());
    OpenDialog1->SetFilter(writes_text ? kBinaryFilter : kHexFilter);
    SaveDialog1->SetFilter(writes_text ? kHexFilter : kBinaryFilter);
    Button1->setVisible(RadioGroup1->ItemIndex() == binquelm::direction::kBinToQuelmHex);
    if (Button1->isHidden()) Form2->hide();
}

void TForm1::SpeedButton1Click() {
    if (OpenDialog1->Execute(this)) Edit1->setText(OpenDialog1->FileName());
}

void TForm1::SpeedButton2Click() {
    if (!SaveDialog1->Execute(this)) return;
    Edit2->setText(CompletedOutputName(SaveDialog1->FileName(), RadioGroup1->ItemIndex()));
}

void TForm1::Button3Click() {
    binquelm::ConversionJob job;
    job.direction = RadioGroup1->ItemIndex();
    job.inputPath = EnginePath(Edit1->text());
    job.outputPath = EnginePath(Edit2->text());
    job.options.OmitFFAtSegmentEnd = Form2->CheckBox1->isChecked();
    job.options.OmitFFAtLineEnd = Form2->CheckBox2->isChecked();
    job.status = Label3;
    binquelm::RunConversion(job);
}

void TForm1::Button1Click() {
    Form2->show();
}
