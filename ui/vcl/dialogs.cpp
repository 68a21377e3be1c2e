#include "dialogs.h"

#include "platform.h"

namespace vcl {

namespace {

constexpr char kFilterSeparator = '|';
constexpr char kPatternSeparator = ';';

FileDialogRunner& Runner() {
    static FileDialogRunner runner;
    return runner;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t end = text.find(separator);
        parts.push_back(text.substr(0, end));
        if (end == std::string_view::npos) return parts;
        text.remove_prefix(end + 1);
    }
}

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::vector<TFilterPair> ParseFilter(std::string_view filter) {
    std::vector<TFilterPair> pairs;
    if (filter.empty()) return pairs;
    const std::vector<std::string_view> parts = Split(filter, kFilterSeparator);
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        TFilterPair pair{std::string(parts[i]), {}};
        for (const std::string_view pattern : Split(parts[i + 1], kPatternSeparator)) {
            if (!Trimmed(pattern).empty()) pair.patterns.emplace_back(Trimmed(pattern));
        }
        if (!pair.patterns.empty()) pairs.push_back(std::move(pair));
    }
    return pairs;
}

void SetFileDialogRunner(FileDialogRunner runner) {
    Runner() = std::move(runner);
}

bool TFileDialog::Execute(TForm& owner) {
    const TFileDialogRequest request{kind_, filter_, file_name_};
    const std::optional<std::string> chosen =
        Runner() ? Runner()(request) : platform::RunFileDialog(request, owner);
    if (!chosen) return false;
    file_name_ = *chosen;
    return true;
}

}  // namespace vcl
