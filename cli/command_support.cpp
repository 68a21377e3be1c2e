#include "command_support.h"

#include "check/flash_image.h"
#include "commands.h"
#include "console.h"
#include "failure_messages.h"
#include "io/io_error.h"

namespace binquelm::cli {

namespace {

ConversionJob JobReading(const std::string& path) {
    ConversionJob job;
    job.input_path = path;
    job.input_is_standard_input = path == kStandardStream;
    return job;
}

}  // namespace

const char* DirectionWord(ConversionDirection direction) {
    for (const auto& entry : kDirectionWords)
        if (entry.direction == direction) return entry.name;
    return "?";
}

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
                         const std::function<std::optional<std::string>()>& fault) {
    // Framed like every other message of the program, on one line.
    app.failure_message([](const CLI::App* failed, const CLI::Error& error) {
        return "binquelm-cli: " + std::string(error.what()) + " (see " + failed->get_name() +
               " --help)\n";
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
        if (error.get_exit_code() != 0 && fault) {
            if (const auto text = fault()) {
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
