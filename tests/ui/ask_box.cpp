// ask_box [--yes-no] PARAGRAPH...: shows the layer's question box, with the program's icon and
// the paragraphs separated by an empty line, over no window, and prints the answer: yes, no or
// cancel. docs/screenshots/take-screenshots shoots the box it shows.

#include <cstdio>
#include <string>
#include <vector>

#include "pictures.h"
#include "vcl/application.h"

int main(int argc, char** argv) {
    if (const auto missing = vcl::MissingDesktop()) {
        std::fprintf(stderr, "ask_box: %s\n", missing->c_str());
        return 1;
    }
    vcl::TApplication application(argc, argv);
    application.SetIcon(ApplicationIcon());
    std::vector<std::string> paragraphs = application.Arguments();
    const bool yes_no = !paragraphs.empty() && paragraphs.front() == "--yes-no";
    if (yes_no) paragraphs.erase(paragraphs.begin());
    if (paragraphs.empty()) {
        std::fprintf(stderr, "usage: ask_box [--yes-no] PARAGRAPH...\n");
        return 2;
    }
    std::string text;
    for (const std::string& paragraph : paragraphs)
        text += (text.empty() ? "" : "\n\n") + paragraph;
    const vcl::TAnswer answer = application.Ask(
        text, yes_no ? vcl::TQuestionButtons::kYesNo : vcl::TQuestionButtons::kYesNoCancel);
    std::puts(answer == vcl::TAnswer::kYes ? "yes" : answer == vcl::TAnswer::kNo ? "no" : "cancel");
    return 0;
}
