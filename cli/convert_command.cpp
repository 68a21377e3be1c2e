// The conversion command: DIRECTION INPUT OUTPUT and the options that shape the output, run as
// one conversion job with its progress on standard error.

#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "command_support.h"
#include "commands.h"
#include "console.h"
#include "conversion_check.h"
#include "conversion_run.h"
#include "failure_messages.h"
#include "findings/read_watch.h"
#include "io/io_error.h"
#include "io/native_file.h"
#include "job/conversion_job.h"
#include "job/conversions.h"
#include "job/converters.h"
#include "job/status_line.h"
#include "job/status_texts.h"
#include "terminal_progress.h"
#include "verbose_status_line.h"

namespace {

using binquelm::ConversionDirection;
using binquelm::cli::kExitFailure;
using binquelm::cli::kExitSuccess;
using binquelm::cli::kExitUsage;
using binquelm::cli::PrintError;

// A window direction's word or number, in any letter case.
std::optional<ConversionDirection> ParseDirection(const std::string& word) {
    const binquelm::ConversionRow* row = binquelm::ConversionOfWord(word);
    if (row == nullptr || row->window_direction == binquelm::direction::kNone ||
        binquelm::ConverterFor(row->window_direction) == nullptr)
        return std::nullopt;
    return row->window_direction;
}

std::string DirectionChoices() {
    std::string choices;
    for (const binquelm::ConversionRow& row : binquelm::kConversions) {
        if (row.window_direction == binquelm::direction::kNone ||
            binquelm::ConverterFor(row.window_direction) == nullptr)
            continue;
        if (!choices.empty()) choices += ", ";
        choices += std::string(row.word) + " (" + std::to_string(row.window_direction) + ")";
    }
    return choices;
}

constexpr const char* kHelpFooter =
    R"(Any firmware file (ELF, Intel HEX, S-records, or the three above) to one form:
  binquelm-cli to-quelm|to-bin|to-dump|to-srec [--from KIND] [--base ADDR] INPUT OUTPUT

Several files into one flash image, with fill, CRCs and an overlap policy:
  binquelm-cli merge [--base ADDR] [--to FORM] [--fill ...] [--crc ...] INPUT... OUTPUT
  binquelm-cli merge --recipe FILE.toml

Commands that describe files instead (--help on each):
  binquelm-cli check [--as KIND] [--base ADDR] [--all] FILE
      lists where the forgiving read of FILE differs from a strict one, or a strict read's faults
  binquelm-cli info [--as KIND] [--base ADDR] [--range RANGE] [--crc ALGORITHM] FILE
      the data ranges, their CRC-32, the output size and its CRC-32
  binquelm-cli compare [--as KIND] [--base ADDR] [--all] A B
      whether A and B program the same flash

INPUT or OUTPUT "-" is standard input or output (a file named - is ./-).
Directions may be written in any letter case.

Exit status:
  0  the conversion succeeded
  1  the conversion failed (the error text says why); an output already created keeps what
     was written
  2  usage error, or a job that cannot start (no such input file, a directory, an empty
     path); nothing is created

Examples:
  binquelm-cli bin-to-quelm firmware.bin firmware.hex
  cat firmware.hex | binquelm-cli --verbose quelm-to-bin - firmware.bin)";

// The options that leave out 0xFF bytes only mean something to the Quelm hex writer, --strict
// only to the directions that read a text.
void WarnAboutIgnoredOptions(const binquelm::ConversionJob& job, bool keep_segment_ff,
                             bool strict) {
    const auto warn = [&](const char* option, const char* affected) {
        PrintError(std::string("binquelm-cli: warning: ") + option + " only affects " + affected +
                   "; ignored for " + std::string(binquelm::DirectionWord(job.direction)));
    };
    if (job.direction != binquelm::direction::kBinToQuelmHex) {
        if (keep_segment_ff) warn("--keep-segment-ff", "bin-to-quelm");
        if (job.options.OmitFFAtLineEnd) warn("--omit-line-ff", "bin-to-quelm");
    }
    if (strict && !binquelm::cli::StrictApplies(job.direction))
        warn("--strict", "quelm-to-bin and dump-to-bin");
}

}  // namespace

namespace binquelm::cli {

int RunConvert(std::vector<std::string>& arguments) {
    CLI::App app{"Converts a binary file to or from a hex dump or Quelm hex (Intel HEX).",
                 "binquelm-cli"};
    app.set_version_flag("--version", std::string("binquelm-cli ") + BINQUELM_VERSION);
    app.footer(kHelpFooter);

    std::string direction_word;
    binquelm::ConversionJob job;
    bool keep_segment_ff = false;
    bool verbose = false;
    bool strict = false;
    app.add_option("DIRECTION", direction_word, "One of: " + DirectionChoices())->required();
    app.add_option("INPUT", job.input_path, "The file to convert, or - for standard input")
        ->required();
    app.add_option("OUTPUT", job.output_path,
                   "The file to write (replaced), or - for standard output")
        ->required();
    app.add_flag("--keep-segment-ff", keep_segment_ff,
                 "Quelm hex: write the trailing 0xFF bytes of each 64 KiB block");
    app.add_flag("--omit-line-ff", job.options.OmitFFAtLineEnd,
                 "Quelm hex: leave out the trailing 0xFF bytes of each 16-byte line");
    app.add_flag("--verbose", verbose,
                 "Print each status text on standard error, once (not again while it stands)");
    app.add_flag("--strict", strict,
                 "quelm-to-bin, dump-to-bin: fail, writing nothing, where check would list "
                 "anything (otherwise a warning)");

    // A word that is no direction ("help") is told of as such, not as the INPUT missing after it.
    const auto unknown_direction = [&]() -> std::optional<std::string> {
        if (direction_word.empty() || ParseDirection(direction_word)) return std::nullopt;
        return UnknownCommandMessage(direction_word);
    };
    if (const auto exit_status = Parse(app, arguments, unknown_direction)) return *exit_status;

    const auto direction = ParseDirection(direction_word);
    if (!direction) {
        PrintError(UnknownCommandMessage(direction_word));
        return kExitUsage;
    }
    job.direction = *direction;
    job.options.OmitFFAtSegmentEnd = !keep_segment_ff;
    job.input_is_standard_input = job.input_path == binquelm::cli::kStandardStream;
    job.output_is_standard_output = job.output_path == binquelm::cli::kStandardStream;
    job.may_wait_for_named_pipes = true;

    if (const auto check = binquelm::CheckJob(job); check != binquelm::JobCheck::kComplete) {
        PrintError(IncompleteJobMessage(check, job));
        return kExitUsage;
    }
    WarnAboutIgnoredOptions(job, keep_segment_ff, strict);

    return RunDirectionJob(job, {verbose, strict});
}

}  // namespace binquelm::cli
