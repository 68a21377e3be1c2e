#include "command_support.h"

#include "commands.h"
#include "console.h"
#include "file_io.h"
#include "io_error.h"

namespace binquelm::cli {

CLI::Option* AddKindOption(CLI::App& app, std::string& word, bool with_binary) {
    const std::string choices = with_binary ? "bin, quelm or dump" : "quelm or dump";
    return app.add_option("--as", word, "Read the file as " + choices + " (otherwise recognised)")
        ->check(with_binary ? CLI::IsMember({"bin", "quelm", "dump"})
                            : CLI::IsMember({"quelm", "dump"}));
}

std::optional<ImageKind> KindFromWord(const std::string& word) {
    if (word == "bin") return ImageKind::kBinary;
    if (word == "quelm") return ImageKind::kQuelmHex;
    if (word == "dump") return ImageKind::kHexDump;
    return std::nullopt;
}

std::string KindName(ImageKind kind) {
    switch (kind) {
        case ImageKind::kQuelmHex:
            return "Quelm hex";
        case ImageKind::kHexDump:
            return "a hex dump";
        case ImageKind::kBinary:
            break;
    }
    return "a binary file";
}

std::optional<int> Parse(CLI::App& app, std::vector<std::string>& arguments) {
    // On Windows CLI11 would take /fw/app.bin for an option spelled with "/"; it is a path (the
    // current drive's root, and every Unix path under Wine).
    app.allow_windows_style_options(false);
    try {
        std::vector<char*> argv;
        for (auto& argument : arguments)
            argv.push_back(argument.data());
        app.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::ParseError& error) {
        const int code = app.exit(error);
        return code == 0 ? 0 : kExitUsage;
    }
    return std::nullopt;
}

std::optional<int> RequireFile(const std::string& path) {
    if (InputFileExists(path)) return std::nullopt;
    PrintError("binquelm-cli: no file at " + path + " (missing, or a directory)");
    return kExitUsage;
}

void PrintError(const std::string& text) {
    console::WriteError(text + "\n");
    console::FlushError();
}

int CannotRead(const std::string& path, const std::exception& failure) {
    PrintError("binquelm-cli: cannot read " + path + ": " + ErrorBoxText(failure.what()));
    return kExitUsage;
}

}  // namespace binquelm::cli
