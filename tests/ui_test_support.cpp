#include "ui_test_support.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QRadioButton>
#include <QTest>

#include "vcl/application.h"
#include "vcl/radio_group.h"

void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace binquelm::testing {

void ClickItem(vcl::TRadioGroup* group, int index) {
    constexpr int kMarkCentre = 6;
    QRadioButton* item = group->Item(index);
    QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(kMarkCentre, item->height() / 2));
}

FormsTest::FormsTest() {
    form1_ = std::make_unique<TForm1>();
    Form1 = form1_.get();
    form2_ = std::make_unique<TForm2>();
    Form2 = form2_.get();

    vcl::SetFileDialogRunner([this](QFileDialog& dialog) -> std::optional<QString> {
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
        dialogs_seen.push_back(seen);
        if (dialog_answers.empty()) return std::nullopt;
        const std::optional<QString> answer = dialog_answers.front();
        dialog_answers.pop_front();
        return answer;
    });
    vcl::Application->SetErrorBoxRunner([this](QMessageBox& box) {
        error_boxes.push_back({box.windowTitle(), box.text(), box.icon(), box.standardButtons()});
    });
}

FormsTest::~FormsTest() {
    vcl::SetFileDialogRunner(nullptr);
    vcl::Application->SetErrorBoxRunner(nullptr);
    Form1 = nullptr;
    Form2 = nullptr;
}

void FormsTest::ShowMainWindow() {
    form1_->show();
    form1_->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form1_.get()));
}

void FormsTest::ProcessEvents() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

}  // namespace binquelm::testing
