#include "command_support.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "commands.h"
#include "console.h"
#include "failure_messages.h"
#include "io/io_error.h"
#include "nearest_word.h"
#include "report/flash_image.h"

namespace binquelm::cli {

namespace {

ConversionJob JobReading(const std::string& path) {
    ConversionJob job;
    job.input_path = path;
    job.input_is_standard_input = path == kStandardStream;
    return job;
}

// The first argument the parse left over that is spelled as an option, before any "--": CLI11
// tells of it only among the arguments it did not expect, where the value given to it and the
// positional arguments it pushed along come first.
std::optional<std::string> UnknownOption(const CLI::App& app) {
    for (const std::string& left : app.remaining()) {
        if (left == "--") break;
        const bool option_like =
            left.size() > 1 && left[0] == '-' && !std::isdigit(static_cast<unsigned char>(left[1]));
        if (option_like) return left.substr(0, left.find('='));
    }
    return std::nullopt;
}

// " (did you mean --base?)", or nothing when no option of the app is near.
std::string NearestOptionHint(const CLI::App& app, const std::string& unknown) {
    std::vector<std::string> names;
    for (const CLI::Option* option : app.get_options()) {
        for (const std::string& name : option->get_lnames())
            names.push_back("--" + name);
        for (const std::string& name : option->get_snames())
            names.push_back("-" + name);
    }
    // Compared without their dashes, so that -x is not near -h.
    const auto bare = [](std::string_view name) {
        return name.substr(std::min(name.find_first_not_of('-'), name.size()));
    };
    std::vector<std::string_view> words;
    for (const std::string& name : names)
        words.push_back(bare(name));
    const auto nearest = NearestWord(bare(unknown), words);
    return nearest ? " (did you mean " + names[*nearest] + "?)" : "";
}

}  // namespace

CLI::Option* AddKindOption(CLI::App& app, std::string& word, bool with_binary,
                           const std::string& name) {
    const std::string choices =
        with_binary ? "bin, quelm, dump, ihex, srec or elf" : "quelm, dump, ihex, srec or elf";
    return app.add_option(name, word, "Read the file as " + choices + " (otherwise recognised)")
        ->check(with_binary ? CLI::IsMember({"bin", "quelm", "dump", "ihex", "srec", "elf"})
                            : CLI::IsMember({"quelm", "dump", "ihex", "srec", "elf"}));
}

std::optional<ContentKind> KindFromWord(const std::string& word) {
    if (const auto kind = InputKindFromWord(word)) return *kind;
    return std::nullopt;
}

std::string KindName(ContentKind kind) {
    return std::string(InputKindName(kind));
}

std::optional<int> Parse(CLI::App& app, std::vector<std::string>& arguments,
                         const std::function<std::optional<std::string>()>& fault,
                         const std::string& help_command) {
    const std::string help = help_command.empty() ? app.get_name() : help_command;
    // Framed like every other message of the program, on one line.
    app.failure_message([help](const CLI::App*, const CLI::Error& error) {
        return "binquelm-cli: " + std::string(error.what()) + " (see " + help + " --help)\n";
    });
    // On Windows CLI11 would take /fw/app.bin for an option spelled with "/"; it is a path (the
    // current drive's root, and every Unix path under Wine).
    app.allow_windows_style_options(false);
    try {
        std::vector<char*> argv;
        for (auto& argument : arguments)
            argv.push_back(argument.data());
        app.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::ParseError& error) {
        if (error.get_exit_code() != 0) {
            if (const auto option = UnknownOption(app)) {
                PrintError("binquelm-cli: unknown option " + *option +
                           NearestOptionHint(app, *option) + " (see " + help + " --help)");
                return kExitUsage;
            }
            if (const auto text = fault ? fault() : std::nullopt) {
                PrintError(*text);
                return kExitUsage;
            }
        }
        const int code = app.exit(error);
        return code == 0 ? 0 : kExitUsage;
    }
    return std::nullopt;
}

std::optional<int> RequireFile(const std::string& path) {
    if (path == kStandardStream || InputFileExists(path)) return std::nullopt;
    PrintError(IncompleteJobMessage(JobCheck::kNoInputFile, JobReading(path)));
    return kExitUsage;
}

std::string ShownName(const std::string& path) {
    return InputName(JobReading(path));
}

StartedInput OpenToDescribe(const std::string& path) {
    return StartFlashInput(path == kStandardStream ? NativeFile::StandardInput()
                                                   : NativeFile::OpenInput(path));
}

bool CanBeReadAgain(const std::string& path, const StartedInput& input) {
    return path != kStandardStream && input.file.Size().has_value();
}

void PrintError(const std::string& text) {
    console::WriteError(text + "\n");
    console::FlushError();
}

int CannotRead(const std::string& path, const std::exception& failure) {
    if (const auto* error = dynamic_cast<const ConversionError*>(&failure))
        PrintError(FailureMessage(*error, JobReading(path)));
    else
        PrintError("binquelm-cli: cannot read " + ShownName(path) + ": " +
                   ErrorBoxText(failure.what()));
    return kExitUsage;
}

}  // namespace binquelm::cli
