// binquelm-cli: runs one conversion from the command line, for scripts.

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "commands.h"
#include "console.h"
#include "conversion_check.h"
#include "conversion_job.h"
#include "converters.h"
#include "io_error.h"
#include "read_watch.h"
#include "status_line.h"

namespace {

using binquelm::ConversionDirection;

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

struct DirectionName {
    const char* name;
    ConversionDirection direction;
};

constexpr DirectionName kDirectionNames[] = {
    {"bin-to-dump", binquelm::direction::kBinToStdHex},
    {"dump-to-bin", binquelm::direction::kStdHexToBin},
    {"bin-to-quelm", binquelm::direction::kBinToQuelmHex},
    {"quelm-to-bin", binquelm::direction::kQuelmHexToBin},
};

std::optional<ConversionDirection> ParseDirection(const std::string& word) {
    for (const auto& entry : kDirectionNames) {
        if (word == entry.name || word == std::to_string(entry.direction)) {
            if (binquelm::ConverterFor(entry.direction) == nullptr) return std::nullopt;
            return entry.direction;
        }
    }
    return std::nullopt;
}

std::string DirectionChoices() {
    std::string choices;
    for (const auto& entry : kDirectionNames) {
        if (binquelm::ConverterFor(entry.direction) == nullptr) continue;
        if (!choices.empty()) choices += ", ";
        choices += entry.name + std::string(" (") + std::to_string(entry.direction) + ")";
    }
    return choices;
}

// Every status text on its own line of standard error, repeats included.
class VerboseStatusLine final : public binquelm::StatusLine {
  public:
    VerboseStatusLine() {
        // A line per status text is many lines; gather them instead of a write each.
        static char buffer[64 * 1024];
        std::setvbuf(stderr, buffer, _IOFBF, sizeof buffer);
    }
    ~VerboseStatusLine() override { binquelm::console::FlushError(); }

    void Display(std::string_view text, binquelm::Repaint) override {
        binquelm::console::WriteError(text);
        binquelm::console::WriteError("\n");
    }
};

// One line of standard error rewritten in place, a few times a second at most.
class TerminalStatusLine final : public binquelm::StatusLine {
  public:
    ~TerminalStatusLine() override { Clear(); }

    void Display(std::string_view text, binquelm::Repaint repaint) override {
        // Reading the clock costs more than a dump line; look at it only now and then.
        if (repaint != binquelm::Repaint::kWindow && (++calls_ % kCallsPerClockLook) != 0) return;
        const auto now = std::chrono::steady_clock::now();
        if (shown_ && now - last_draw_ < kInterval) return;
        last_draw_ = now;
        shown_ = true;
        binquelm::console::WriteError("\r");
        binquelm::console::WriteError(text);
        binquelm::console::WriteError("\x1b[K");
        binquelm::console::FlushError();
    }

    void Clear() {
        if (!shown_) return;
        binquelm::console::WriteError("\r\x1b[K");
        binquelm::console::FlushError();
        shown_ = false;
    }

  private:
    static constexpr unsigned kCallsPerClockLook = 1024;
    static constexpr auto kInterval = std::chrono::milliseconds(200);

    unsigned calls_ = 0;
    bool shown_ = false;
    std::chrono::steady_clock::time_point last_draw_{};
};

class SilentStatusLine final : public binquelm::StatusLine {
  public:
    void Display(std::string_view, binquelm::Repaint) override {}
};

std::string IncompleteJobText(binquelm::JobCheck check, const binquelm::ConversionJob& job) {
    switch (check) {
        case binquelm::JobCheck::kNoInputPath:
            return "the input path is empty";
        case binquelm::JobCheck::kNoOutputPath:
            return "the output path is empty";
        case binquelm::JobCheck::kNoInputFile:
            return "no input file at " + job.inputPath + " (missing, or a directory)";
        default:
            return "no direction chosen";
    }
}

void PrintError(const std::string& text) {
    binquelm::console::WriteError(text + "\n");
    binquelm::console::FlushError();
}

int Run(std::vector<std::string> arguments) {
    if (arguments.size() > 1 && binquelm::cli::IsCommand(arguments[1]))
        return binquelm::cli::RunCommand({arguments.begin() + 1, arguments.end()});

    CLI::App app{"Converts a binary file to or from a hex dump or Quelm hex (Intel HEX).",
                 "binquelm-cli"};
    app.footer(
        "Commands that describe files instead (--help on each):\n"
        "  binquelm-cli check [--as quelm|dump] [--all] FILE\n"
        "      lists where the forgiving read of FILE differs from a strict one\n"
        "  binquelm-cli info [--as bin|quelm|dump] FILE\n"
        "      the data ranges, the output size and its CRC-32\n"
        "  binquelm-cli compare [--as bin|quelm|dump] [--all] A B\n"
        "      whether A and B program the same flash");
    app.set_version_flag("--version", std::string("binquelm-cli ") + BINQUELM_VERSION);

    std::string direction_word;
    binquelm::ConversionJob job;
    bool keep_segment_ff = false;
    bool verbose = false;
    bool strict = false;
    app.add_option("DIRECTION", direction_word, "One of: " + DirectionChoices())->required();
    app.add_option("INPUT", job.inputPath, "The file to convert")->required();
    app.add_option("OUTPUT", job.outputPath, "The file to write (replaced)")->required();
    app.add_flag("--keep-segment-ff", keep_segment_ff,
                 "Quelm hex: write the trailing 0xFF bytes of each 64 KiB block");
    app.add_flag("--omit-line-ff", job.options.OmitFFAtLineEnd,
                 "Quelm hex: leave out the trailing 0xFF bytes of each 16-byte line");
    app.add_flag("--verbose", verbose, "Print every status text on standard error");
    app.add_flag("--strict", strict,
                 "quelm-to-bin, dump-to-bin: fail, writing nothing, where check would list "
                 "anything (otherwise a warning)");

    try {
        std::vector<char*> argv;
        for (auto& argument : arguments)
            argv.push_back(argument.data());
        app.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::ParseError& error) {
        const int code = app.exit(error);
        return code == 0 ? 0 : kExitUsage;
    }

    const auto direction = ParseDirection(direction_word);
    if (!direction) {
        PrintError("binquelm-cli: unknown direction '" + direction_word +
                   "'; choose one of: " + DirectionChoices());
        return kExitUsage;
    }
    job.direction = *direction;
    job.options.OmitFFAtSegmentEnd = !keep_segment_ff;

    if (const auto check = binquelm::CheckJob(job); check != binquelm::JobCheck::kComplete) {
        PrintError("binquelm-cli: " + IncompleteJobText(check, job));
        return kExitUsage;
    }

    std::optional<VerboseStatusLine> verbose_line;
    std::optional<TerminalStatusLine> terminal_line;
    SilentStatusLine silent_line;
    if (verbose) {
        job.status = &verbose_line.emplace();
    } else if (binquelm::console::StandardErrorIsTerminal()) {
        job.status = &terminal_line.emplace();
    } else {
        job.status = &silent_line;
    }

    binquelm::cli::ConversionCheck conversion_check(job, strict);
    try {
        binquelm::RunConversion(job);
    } catch (const binquelm::TextNotClean& refusal) {
        verbose_line.reset();
        terminal_line.reset();
        PrintError(conversion_check.RefusalText(refusal));
        return kExitFailure;
    } catch (const binquelm::ConversionError& failure) {
        verbose_line.reset();
        terminal_line.reset();
        PrintError(binquelm::ErrorBoxText(failure.what()));
        return kExitFailure;
    }
    verbose_line.reset();
    terminal_line.reset();
    conversion_check.WarnIfFound();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(binquelm::console::Start(argc, argv));
    } catch (const std::exception& failure) {
        PrintError(binquelm::ErrorBoxText(failure.what()));
        return kExitFailure;
    }
}
