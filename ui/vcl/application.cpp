#include "application.h"

#include <stdexcept>

#include "platform.h"

namespace vcl {

TApplication* Application = nullptr;

std::string TitleFromExecutableName(std::string_view path) {
    const std::size_t folder_end = path.find_last_of("/\\");
    std::string_view name =
        folder_end == std::string_view::npos ? path : path.substr(folder_end + 1);
    name = name.substr(0, name.find('.'));  // the whole name when it has no "."
    // The first character, which may take several bytes, stays as it is.
    std::size_t first_end = name.empty() ? 0 : 1;
    while (first_end < name.size() && (static_cast<unsigned char>(name[first_end]) & 0xC0) == 0x80)
        ++first_end;
    return std::string(name.substr(0, first_end)) + platform::LowerCase(name.substr(first_end));
}

TAnswer EscapeAnswer(TQuestionButtons buttons) {
    return buttons == TQuestionButtons::kYesNoCancel ? TAnswer::kCancel : TAnswer::kNo;
}

void TApplication::Adopt(std::unique_ptr<TForm> form) {
    if (main_form_ == nullptr) main_form_ = form.get();
    forms_.push_back(std::move(form));
}

void TApplication::RunHandler(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& failure) {
        ShowException(failure);
    } catch (...) {
        ShowException(std::runtime_error("Unknown failure"));
    }
}

void TApplication::ShowException(const std::exception& failure) {
    const auto* detailed = dynamic_cast<const EFailureWithDetail*>(&failure);
    ShowException(failure, detailed != nullptr ? detailed->detail() : std::string_view());
}

void TApplication::ShowException(const std::exception& failure, std::string_view detail) {
    ErrorBox box{title_, failure_text_ ? failure_text_(failure.what()) : failure.what()};
    if (!detail.empty()) box.text.append(1, '\n').append(detail);
    if (error_box_runner_) {
        error_box_runner_(box);
    } else {
        platform::RunErrorBox(box);
    }
}

void TApplication::ShowWarning(std::string_view text) {
    const WarningBox box{title_, std::string(text)};
    if (warning_box_runner_) {
        warning_box_runner_(box);
    } else {
        platform::RunWarningBox(box);
    }
}

TAnswer TApplication::Ask(std::string_view text, TQuestionButtons buttons) {
    const QuestionBox box{title_, std::string(text), buttons};
    return question_box_runner_ ? question_box_runner_(box) : platform::RunQuestionBox(box);
}

}  // namespace vcl
