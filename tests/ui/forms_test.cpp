#include "forms_test.h"

namespace binquelm::testing {

FormsTest::FormsTest() {
    form1_ = std::make_unique<TForm1>();
    Form1 = form1_.get();
    form2_ = std::make_unique<TForm2>();
    Form2 = form2_.get();

    vcl::SetFileDialogRunner([this](const vcl::TFileDialogRequest& request) {
        dialogs_seen.push_back(request);
        if (dialog_answers.empty()) return std::optional<std::string>();
        const std::optional<std::string> answer = dialog_answers.front();
        dialog_answers.pop_front();
        return answer;
    });
    vcl::Application->SetErrorBoxRunner(
        [this](const vcl::TApplication::ErrorBox& box) { error_boxes.push_back(box); });
    vcl::Application->SetWarningBoxRunner([this](const vcl::TApplication::WarningBox& box) {
        warning_boxes.push_back(box);
        if (on_warning_box) on_warning_box();
    });
    vcl::Application->SetQuestionBoxRunner([this](const vcl::TApplication::QuestionBox& box) {
        question_boxes.push_back(box);
        if (question_answers.empty()) return vcl::EscapeAnswer(box.buttons);
        const vcl::TAnswer answer = question_answers.front();
        question_answers.pop_front();
        return answer;
    });
}

FormsTest::~FormsTest() {
    vcl::SetFileDialogRunner(nullptr);
    vcl::Application->SetErrorBoxRunner(nullptr);
    vcl::Application->SetWarningBoxRunner(nullptr);
    vcl::Application->SetQuestionBoxRunner(nullptr);
    form2_.reset();
    form1_.reset();
    Form1 = nullptr;
    Form2 = nullptr;
}

}  // namespace binquelm::testing
