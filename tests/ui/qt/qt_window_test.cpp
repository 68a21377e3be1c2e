// What the Qt backend adds to the shared window tests: where the controls sit, the keyboard, the
// Qt file dialogs and error box the window runs, drops from the file manager, and painting.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "elf_test_file.h"
#include "forms_test.h"
#include "job/conversion_job.h"
#include "test_support.h"
#include "vcl/qt/native.h"
#include "vcl/qt/radio_group.h"

void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace binquelm {
namespace {

using testing::FormsTest;
using testing::TempDir;
using vcl::qt::As;
using vcl::qt::RadioItem;
using vcl::qt::WidgetOf;

constexpr const char* kFirmwareFiles =
    "Firmware files (*.hex *.ihex *.h86 *.s19 *.s28 *.s37 *.srec *.mot *.elf *.axf *.out *.bin)";
constexpr const char* kHexDumps = "Hex dumps (*.txt *.dump)";
constexpr const char* kAllFiles = "All files (*.*)";

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// What a test saw of a Qt file dialog the window ran.
struct FileDialogSeen {
    QFileDialog::AcceptMode accept_mode;
    QFileDialog::FileMode file_mode;
    QStringList name_filters;
    QStringList shown_filters;  // as the user reads them, first shown first
    QString first_shown_filter;
    bool confirms_overwrite;
    QString default_suffix;
};

// The window's own Qt file dialogs, read instead of run.
class QtDialogs : public FormsTest {
  protected:
    QtDialogs() {
        vcl::SetFileDialogRunner(nullptr);
        vcl::qt::SetQtFileDialogRunner([this](QFileDialog& dialog) -> std::optional<QString> {
            FileDialogSeen seen{dialog.acceptMode(),
                                dialog.fileMode(),
                                dialog.nameFilters(),
                                {},
                                {},
                                !dialog.testOption(QFileDialog::DontConfirmOverwrite),
                                dialog.defaultSuffix()};
            if (const auto* types = dialog.findChild<QComboBox*>("fileTypeCombo")) {
                for (int i = 0; i < types->count(); ++i)
                    seen.shown_filters << types->itemText(i);
                seen.first_shown_filter = types->currentText();
            }
            qt_dialogs_seen.push_back(seen);
            if (on_dialog) on_dialog(dialog);
            if (dialog_answers.empty()) return std::nullopt;
            const std::optional<std::string> answer = dialog_answers.front();
            dialog_answers.pop_front();
            return answer ? std::optional<QString>(Q(*answer)) : std::nullopt;
        });
    }
    ~QtDialogs() override { vcl::qt::SetQtFileDialogRunner(nullptr); }

    std::vector<FileDialogSeen> qt_dialogs_seen;
    // Called with each dialog before it is answered, e.g. to look into it.
    std::function<void(QFileDialog&)> on_dialog;
};

// The names of the files a file dialog lists in its folder, sorted; folders are left out.
QStringList FilesListed(QFileDialog& dialog) {
    auto* view = dialog.findChild<QListView*>("listView");
    auto* model = view != nullptr ? qobject_cast<QFileSystemModel*>(view->model()) : nullptr;
    if (model == nullptr) return {"no list of files"};
    QStringList names;
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
        const QModelIndex index = model->index(row, 0, view->rootIndex());
        if (!model->isDir(index) && (model->flags(index) & Qt::ItemIsEnabled))
            names << model->fileName(index);
    }
    names.sort();
    return names;
}

using QtMainWindow = FormsTest;

TEST_F(QtMainWindow, ControlsSitWhereTheLayoutPutsThem) {
    ShowMainWindow();
    struct Placed {
        const char* name;
        QWidget* control;
        QRect bounds;
        QString caption;
    };
    const Placed placed[] = {
        {"RadioGroup1", WidgetOf(*Form1->RadioGroup1), {24, 16, 193, 105}, ""},
        {"Button1", WidgetOf(*Form1->Button1), {152, 75, 49, 17}, "Options"},
        {"Label1", WidgetOf(*Form1->Label1), {24, 136, 40, 13}, "Input file"},
        {"Edit1", WidgetOf(*Form1->Edit1), {24, 152, 169, 21}, ""},
        {"SpeedButton1", WidgetOf(*Form1->SpeedButton1), {192, 152, 23, 22}, ""},
        {"Label2", WidgetOf(*Form1->Label2), {24, 184, 48, 13}, "Output file"},
        {"Edit2", WidgetOf(*Form1->Edit2), {24, 200, 169, 21}, ""},
        {"SpeedButton2", WidgetOf(*Form1->SpeedButton2), {192, 200, 23, 22}, ""},
        {"Button3", WidgetOf(*Form1->Button3), {144, 240, 73, 25}, "Start"},
        {"Label3", WidgetOf(*Form1->Label3), {8, 272, 225, 13}, ""},
    };
    for (const auto& p : placed) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(p.control->pos(), p.bounds.topLeft());
        EXPECT_EQ(p.control->height(), p.bounds.height());
        // Labels grow to show their whole caption in a wider font; nothing else does.
        if (qobject_cast<QLabel*>(p.control) != nullptr) {
            EXPECT_GE(p.control->width(), p.bounds.width());
            EXPECT_GE(p.control->width(), p.control->sizeHint().width());
            EXPECT_EQ(static_cast<QLabel*>(p.control)->text(), p.caption);
        } else {
            EXPECT_EQ(p.control->width(), p.bounds.width());
        }
        if (auto* button = qobject_cast<QPushButton*>(p.control)) {
            EXPECT_EQ(button->text(), p.caption);
        }
    }
    EXPECT_EQ(As<QGroupBox>(*Form1->RadioGroup1)->title(), " Направление преобразования ");
    // "Options" lies over the group, beside the third item, and is not hidden under it.
    Form1->RadioGroup1->SetItemIndex(2);
    QWidget* form = WidgetOf(*Form1);
    QWidget* options = WidgetOf(*Form1->Button1);
    const QRect third = RadioItem(*Form1->RadioGroup1, 2)
                            ->geometry()
                            .translated(WidgetOf(*Form1->RadioGroup1)->pos());
    EXPECT_TRUE(third.contains(options->geometry().center()));
    EXPECT_EQ(form->childAt(options->geometry().center()), options);
    EXPECT_EQ(form->pos(), QPoint(192, 114));
    EXPECT_EQ(form->size(), QSize(241, 298));
}

TEST_F(QtMainWindow, TabVisitsTheFieldsAndButtonsAndOnlyTheChosenDirection) {
    ShowMainWindow();
    const auto tab_path = [](int steps) {
        std::vector<QWidget*> path;
        for (int i = 0; i < steps; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            path.push_back(QApplication::focusWidget());
        }
        return path;
    };
    QWidget* edit1 = WidgetOf(*Form1->Edit1);
    QWidget* edit2 = WidgetOf(*Form1->Edit2);
    QWidget* start = WidgetOf(*Form1->Button3);
    QWidget* options = WidgetOf(*Form1->Button1);
    EXPECT_EQ(QApplication::focusWidget(), edit1);
    EXPECT_EQ(tab_path(3), (std::vector<QWidget*>{edit2, start, edit1}));

    testing::ClickItem(*Form1->RadioGroup1, 2);
    edit1->setFocus();
    EXPECT_EQ(tab_path(5), (std::vector<QWidget*>{edit2, start, options,
                                                  RadioItem(*Form1->RadioGroup1, 2), edit1}));
    EXPECT_EQ(WidgetOf(*Form1->SpeedButton1)->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(WidgetOf(*Form1->SpeedButton2)->focusPolicy(), Qt::NoFocus);
}

TEST_F(QtMainWindow, ArrowKeysChooseAnotherDirection) {
    ShowMainWindow();
    testing::ClickItem(*Form1->RadioGroup1, 2);
    ASSERT_TRUE(WidgetOf(*Form1->Button1)->isVisible());
    QTest::keyClick(RadioItem(*Form1->RadioGroup1, 2), Qt::Key_Down);
    EXPECT_EQ(Form1->RadioGroup1->ItemIndex(), 3);
    EXPECT_FALSE(WidgetOf(*Form1->Button1)->isVisible());
}

TEST_F(QtMainWindow, EnterPressesTheFocusedButton) {
    ShowMainWindow();
    Form1->RadioGroup1->SetItemIndex(2);
    WidgetOf(*Form1->Button1)->setFocus();
    QTest::keyClick(WidgetOf(*Form1->Button1), Qt::Key_Return);
    EXPECT_TRUE(Form2->Visible());
}

using QtDialogsOfTheWindow = QtDialogs;

TEST_F(QtDialogsOfTheWindow, ShowTheFilterDescriptionsFirstPairFirst) {
    ShowMainWindow();
    struct Case {
        int direction;
        QStringList open_shown;
        QStringList save_shown;
    };
    const Case cases[] = {
        {0, {kFirmwareFiles, kHexDumps, kAllFiles}, {"Hex files (*.hex)", kAllFiles}},
        {1, {kHexDumps, kFirmwareFiles, kAllFiles}, {"Binary files (*.bin)", kAllFiles}},
        {3, {kFirmwareFiles, kHexDumps, kAllFiles}, {"Binary files (*.bin)", kAllFiles}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        qt_dialogs_seen.clear();
        testing::ClickItem(*Form1->RadioGroup1, c.direction);
        testing::ClickButton(*Form1->SpeedButton1);
        testing::ClickButton(*Form1->SpeedButton2);
        ASSERT_EQ(qt_dialogs_seen.size(), 2u);
        EXPECT_EQ(qt_dialogs_seen[0].shown_filters, c.open_shown);
        EXPECT_EQ(qt_dialogs_seen[0].first_shown_filter, c.open_shown[0]);
        EXPECT_EQ(qt_dialogs_seen[1].shown_filters, c.save_shown);
        EXPECT_EQ(qt_dialogs_seen[1].first_shown_filter, c.save_shown[0]);
    }
}

TEST_F(QtDialogsOfTheWindow, ListTheFilesEachFilterMatches) {
    TempDir dir;
    for (const char* name : {"app.hex", "BOOT.HEX", "app.s19", "app.srec", "app.elf", "app.out",
                             "app.bin", "dump.txt", "image.dump", "image", "notes.md"}) {
        testing::WriteFile(dir / name, "x");
    }
    std::filesystem::create_directory(dir / "sub.hex");
    struct Case {
        QString filter;
        QStringList listed;
    };
    const Case cases[] = {
        {kFirmwareFiles,
         {"BOOT.HEX", "app.bin", "app.elf", "app.hex", "app.out", "app.s19", "app.srec"}},
        {kHexDumps, {"dump.txt", "image.dump"}},
        {kAllFiles,
         {"BOOT.HEX", "app.bin", "app.elf", "app.hex", "app.out", "app.s19", "app.srec", "dump.txt",
          "image", "image.dump", "notes.md"}},
    };
    std::vector<QStringList> listed;
    on_dialog = [&](QFileDialog& dialog) {
        dialog.setDirectory(Q(dir.path().string()));
        for (const Case& c : cases) {
            for (const QString& name_filter : dialog.nameFilters()) {
                if (name_filter.startsWith(c.filter + " (")) dialog.selectNameFilter(name_filter);
            }
            // The folder is read, and filtered again, in the background.
            static_cast<void>(
                QTest::qWaitFor([&] { return FilesListed(dialog) == c.listed; }, 5000));
            listed.push_back(FilesListed(dialog));
        }
    };
    testing::ClickItem(*Form1->RadioGroup1, 0);
    testing::ClickButton(*Form1->SpeedButton1);
    ASSERT_EQ(listed.size(), std::size(cases));
    for (std::size_t i = 0; i < listed.size(); ++i)
        EXPECT_EQ(listed[i], cases[i].listed) << cases[i].filter.toStdString();
}

TEST_F(QtDialogsOfTheWindow, BeforeADirectionShowEveryFile) {
    Form1->SpeedButton1Click();
    Form1->SpeedButton2Click();
    ASSERT_EQ(qt_dialogs_seen.size(), 2u);
    for (const auto& seen : qt_dialogs_seen) {
        ASSERT_EQ(seen.name_filters.size(), 1);  // the dialog's own: every file
        EXPECT_TRUE(seen.name_filters[0].endsWith("(*)")) << seen.name_filters[0].toStdString();
    }
}

TEST_F(QtDialogsOfTheWindow, OpenTakesAnyNameAndSaveAsksBeforeOverwriting) {
    dialog_answers = {"/nowhere/missing.bin", "/tmp/out"};
    QTest::mouseClick(WidgetOf(*Form1->SpeedButton1), Qt::LeftButton);
    QTest::mouseClick(WidgetOf(*Form1->SpeedButton2), Qt::LeftButton);
    ASSERT_EQ(qt_dialogs_seen.size(), 2u);
    EXPECT_EQ(qt_dialogs_seen[0].accept_mode, QFileDialog::AcceptOpen);
    EXPECT_EQ(qt_dialogs_seen[0].file_mode, QFileDialog::AnyFile);
    EXPECT_EQ(qt_dialogs_seen[1].accept_mode, QFileDialog::AcceptSave);
    EXPECT_TRUE(qt_dialogs_seen[1].confirms_overwrite);
    EXPECT_TRUE(qt_dialogs_seen[1].default_suffix.isEmpty());
    EXPECT_EQ(Form1->Edit1->Text(), "/nowhere/missing.bin");
    EXPECT_EQ(Form1->Edit2->Text(), "/tmp/out");
}

TEST(NameFiltersFromFilterString, ShowsEachDescriptionAndMatchesByItsPatterns) {
    struct Case {
        const char* filter;
        QStringList name_filters;
    };
    const Case cases[] = {
        {"Binary files (*.bin)|*.bin|All files (*.*)|*.*",
         {"Binary files (*.bin) (*.bin)", "All files (*.*) (*)"}},
        {"Images|*.bin;*.rom|Anything|*.*", {"Images (*.bin *.rom)", "Anything (*)"}},
        {"Odd|*.x|Missing pattern", {"Odd (*.x)"}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vcl::qt::NameFiltersFromFilterString(c.filter), c.name_filters) << c.filter;
}

TEST_F(QtMainWindow, TheErrorBoxHasTheStopIconAndOk) {
    const auto box = vcl::qt::MakeErrorBox({"binquelm", "I/O error 32."}, nullptr);
    EXPECT_EQ(box->windowTitle(), "binquelm");
    EXPECT_EQ(box->text(), "I/O error 32.");
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
}

TEST_F(QtMainWindow, TheWarningBoxHasTheWarningIconAndOk) {
    const auto box =
        vcl::qt::MakeWarningBox({"binquelm", "in.hex: 1 record <b>was</b> read."}, nullptr);
    EXPECT_EQ(box->windowTitle(), "binquelm");
    EXPECT_EQ(box->text(), "in.hex: 1 record <b>was</b> read.");
    EXPECT_EQ(box->icon(), QMessageBox::Warning);
    EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
}

TEST_F(QtMainWindow, ASuspectTextShowsTheWarningBoxModallyOverTheWindow) {
    TempDir dir;
    testing::WriteFile(dir / "in.hex", testing::CrLfLines({":020000040000FA", ":0400000500000000F7",
                                                           ":00000001FF"}));
    vcl::Application->SetWarningBoxRunner(nullptr);
    // A start address record makes it standard Intel HEX: No reads it as Quelm hex regardless.
    question_answers = {vcl::TAnswer::kNo};
    ShowMainWindow();
    testing::ClickItem(*Form1->RadioGroup1, 3);
    Form1->Edit1->SetText(dir / "in.hex");
    Form1->Edit2->SetText(dir / "out.bin");
    // Read once the box is up and waits for the user, then press its OK.
    struct Seen {
        QString title, text;
        QMessageBox::Icon icon;
        bool modal;
        QWidget* parent;
    };
    std::optional<Seen> seen;
    QTimer reader;
    QObject::connect(&reader, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || seen) return;
        seen =
            Seen{box->windowTitle(), box->text(), box->icon(), box->isModal(), box->parentWidget()};
        box->button(QMessageBox::Ok)->click();
    });
    reader.start(10);
    testing::ClickButton(*Form1->Button3);
    reader.stop();
    ASSERT_TRUE(seen) << "no warning box appeared";
    EXPECT_EQ(seen->title, "ui_tests");
    EXPECT_EQ(seen->text, Q(dir / "in.hex") +
                              ": 1 record of type 05 was read as data (at line 2).\n\n"
                              "It seems to be standard Intel HEX: choose 'hex for Quelm-->bin' "
                              "again and answer Yes to read it as Intel HEX.\n\n"
                              "binquelm-cli check " +
                              Q(dir / "in.hex") + " lists every place, with its line.");
    EXPECT_EQ(seen->icon, QMessageBox::Warning);
    EXPECT_TRUE(seen->modal);
    EXPECT_EQ(seen->parent, WidgetOf(*Form1));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(QtMainWindow, TheWindowAsksAboutAnElfInQuestionBoxesOverItAndReturnAnswersYes) {
    TempDir dir;
    const testing::Bytes code = testing::Counting(0x200, 3);
    testing::ElfTestFile elf(false, false);
    elf.Put(0x100, code);
    elf.AddSegment(0x100, code.size(), 0x08000000, 0x08000000);
    elf.AddSection(".text", 0x08000000, 0x100, code.size());
    testing::WriteFile(dir / "app.elf", elf.Build());
    testing::Bytes image(0x80000, 0xFF);
    std::copy(code.begin(), code.end(), image.begin());
    testing::WriteFile(dir / "image.bin", image);
    testing::RecordingStatusLine status;
    RunConversion(
        testing::MakeJob(direction::kBinToQuelmHex, dir / "image.bin", dir / "image.hex", status));

    vcl::Application->SetQuestionBoxRunner(nullptr);
    ShowMainWindow();
    testing::ClickItem(*Form1->RadioGroup1, direction::kBinToQuelmHex);
    Form1->Edit1->SetText(dir / "app.elf");
    Form1->Edit2->SetText(dir / "out.hex");
    // Each box read once it is up and waits for the user, then answered with Return.
    struct Seen {
        QString title, text;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
        bool yes_is_default;
        bool modal;
        QWidget* parent;
    };
    std::vector<Seen> seen;
    QPointer<QMessageBox> answered;
    QTimer reader;
    QObject::connect(&reader, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || box == answered) return;
        answered = box;
        seen.push_back({box->windowTitle(), box->text(), box->icon(), box->standardButtons(),
                        box->defaultButton() == box->button(QMessageBox::Yes), box->isModal(),
                        box->parentWidget()});
        QTest::keyClick(box, Qt::Key_Return);
    });
    reader.start(10);
    testing::ClickButton(*Form1->Button3);
    reader.stop();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(
        seen[0].text.startsWith(Q(dir / "app.elf") + " is an ELF file, not a binary image.\n\n"))
        << seen[0].text.toStdString();
    EXPECT_EQ(seen[0].buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_TRUE(seen[1].text.startsWith(Q(dir / "app.elf") +
                                        " lies at 0x08000000 to 0x080001FF. Take 0x08000000 as "
                                        "the start of the image?"))
        << seen[1].text.toStdString();
    EXPECT_EQ(seen[1].buttons, QMessageBox::Yes | QMessageBox::No);
    for (const Seen& box : seen) {
        EXPECT_EQ(box.title, "ui_tests");
        EXPECT_EQ(box.icon, QMessageBox::Question);
        EXPECT_TRUE(box.yes_is_default);
        EXPECT_TRUE(box.modal);
        EXPECT_EQ(box.parent, WidgetOf(*Form1));
    }
    EXPECT_EQ(testing::ReadText(dir / "out.hex"), testing::ReadText(dir / "image.hex"));
    EXPECT_EQ(Form1->Label3->Caption(), "Готово!");
    EXPECT_TRUE(question_boxes.empty());
}

TEST_F(QtMainWindow, ADroppedFileGoesIntoTheFieldAsItStands) {
    Form1->RadioGroup1->SetItemIndex(2);
    Form1->Edit1->SetText("typed");
    const auto drop = [](QWidget* target, const QString& file) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(file)});
        data.setText(QUrl::fromLocalFile(file).toString());
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        EXPECT_TRUE(drop.isAccepted());
    };
    drop(WidgetOf(*Form1->Edit1), "/srv/images/boot loader.bin");
    drop(WidgetOf(*Form1->Edit2), "/srv/images/out");
    EXPECT_EQ(Form1->Edit1->Text(), "/srv/images/boot loader.bin");
    EXPECT_EQ(Form1->Edit2->Text(), "/srv/images/out");  // no extension added
}

using QtOptionsDialog = FormsTest;

TEST_F(QtOptionsDialog, IsAFixedWindowOfItsOwnNotKeptAboveTheMainWindow) {
    QWidget* dialog = WidgetOf(*Form2);
    EXPECT_TRUE(dialog->isWindow());
    EXPECT_EQ(dialog->parentWidget(), nullptr);  // not kept above the main window
    const Qt::WindowFlags flags = dialog->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_EQ(dialog->minimumSize(), QSize(215, 144));
    EXPECT_EQ(dialog->maximumSize(), QSize(215, 144));

    EXPECT_EQ(WidgetOf(*Form2->GroupBox1)->geometry(), QRect(16, 8, 185, 81));
    EXPECT_EQ(WidgetOf(*Form2->CheckBox1)->pos(), QPoint(8, 24));
    EXPECT_EQ(WidgetOf(*Form2->CheckBox2)->pos(), QPoint(8, 48));
    for (vcl::TCheckBox* check : {Form2->CheckBox1, Form2->CheckBox2}) {
        QWidget* box = WidgetOf(*check);
        EXPECT_GE(box->width(), 121);
        EXPECT_GE(box->width(), box->sizeHint().width());  // the whole caption shows
        EXPECT_EQ(box->parentWidget(), WidgetOf(*Form2->GroupBox1));
    }
    EXPECT_EQ(WidgetOf(*Form2->Button1)->geometry(), QRect(120, 104, 81, 25));

    ShowMainWindow();
    Form1->Button1Click();
    EXPECT_FALSE(dialog->isModal());
}

TEST_F(QtOptionsDialog, ItsTitleBarCloseBoxHidesIt) {
    ShowMainWindow();
    Form1->Button1Click();
    EXPECT_TRUE(WidgetOf(*Form2)->close());
    EXPECT_FALSE(Form2->Visible());
    EXPECT_TRUE(WidgetOf(*Form1)->isVisible());
}

}  // namespace
}  // namespace binquelm
