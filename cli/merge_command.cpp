// binquelm-cli merge: several inputs into one flash image, with an overlap policy, cuts, fill and
// checksums, written in any form; the map of where every range came from on request.

#include <CLI/CLI.hpp>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "base/hex_text.h"
#include "command_support.h"
#include "commands.h"
#include "console.h"
#include "failure_messages.h"
#include "job/merge.h"
#include "job/merge_recipe.h"
#include "job/merge_words.h"
#include "kinds/input_kind.h"
#include "to_support.h"
#include "verbose_status_line.h"

namespace binquelm::cli {

namespace {

constexpr const char* kFooter =
    R"(INPUT is any file binquelm reads, recognised as to-* recognise it:
  boot.hex            Intel HEX, S-records and ELF carry their addresses
  app.hex@+0x4000     ... which @+OFFSET or @-OFFSET moves
  config.bin@0x0807F000  a binary file names the address of its first byte
  image.hex           Quelm hex and hex dumps start at --base, or at @ADDRESS
RANGE is START..END (END not included) or START+LENGTH; messages and the map print both ends
included. --crop and --exclude apply to the inputs, then the overlap policy, the fill, and the
checksums in order. A checksum's range must hold a byte everywhere (--fill fills the gaps),
and not its own bytes.

Checksums: CRC-32/ISO-HDLC (CRC-32), CRC-32/MPEG-2, CRC-32/ISCSI (CRC-32C), STM32 (the STM32 CRC
unit: CRC-32/MPEG-2 of 32-bit little-endian words), CRC-16/IBM-3740 (CRC-16/CCITT-FALSE),
CRC-16/XMODEM, CRC-16/KERMIT, CRC-16/MODBUS, CRC-16/ARC, CRC-16/SPI-FUJITSU, CRC-8/SMBUS, SUM-8,
SUM-16, SUM-32 (/NEG, /NOT), and CRC(width=16,poly=0x1021,init=0xFFFF,refin=false,refout=false,
xorout=0) for any other.

Examples:
  binquelm-cli merge --base 0x08000000 --fill 0xFF:0x08000000..0x08020000 \
      --crc STM32:0x08000000..0x0801FFFC@0x0801FFFC boot.hex app.elf config.bin@0x0801F000 fw.hex
  binquelm-cli merge --recipe factory.toml --dry-run)";

struct Options {
    std::vector<std::string> words;  // INPUT... OUTPUT
    std::string recipe;
    std::optional<std::string> base;
    std::string to;
    std::string overlap;
    std::vector<std::string> crop, exclude, crcs, kinds;
    std::string fill;
    std::optional<std::string> start;
    std::optional<std::int64_t> record_size;
    std::optional<std::int64_t> srec_type;
    bool map = false, dry_run = false, verbose = false;
    bool keep_segment_ff = false, omit_line_ff = false;
};

// A word of an option, parsed, or its usage error printed.
template <typename T>
std::optional<T> Take(const Word<T>& word, const std::string& option, const std::string& text) {
    if (word) return *word;
    PrintError("binquelm-cli: " + option + " " + text + ": " + word.error().text +
               " (see binquelm-cli merge --help)");
    return std::nullopt;
}

// The plan: the recipe's, if any, with what the command line says over it.
std::optional<MergePlan> Plan(const Options& options) {
    MergePlan plan;
    if (!options.recipe.empty()) {
        const auto read = ReadRecipe(options.recipe);
        if (!read) {
            PrintError("binquelm-cli: " + options.recipe +
                       (read.error().line == 0 ? "" : ":" + std::to_string(read.error().line)) +
                       ": " + read.error().text);
            return std::nullopt;
        }
        plan = *read;
    }
    if (!options.words.empty()) {
        plan.output = options.words.back();
        if (options.words.size() > 1) plan.inputs.clear();
        for (std::size_t i = 0; i + 1 < options.words.size(); ++i) {
            const auto input = Take(ParseInputWord(options.words[i]), "INPUT", options.words[i]);
            if (!input) return std::nullopt;
            plan.inputs.push_back(*input);
        }
    }
    for (const std::string& text : options.kinds) {
        const std::size_t equals = text.rfind('=');
        const auto kind =
            equals == std::string::npos ? std::nullopt : InputKindFromWord(text.substr(equals + 1));
        bool found = false;
        for (MergeInput& input : plan.inputs) {
            if (kind && input.shown_as == text.substr(0, equals)) {
                input.kind = *kind;
                found = true;
            }
        }
        if (!found) {
            PrintError("binquelm-cli: --kind " + text +
                       ": write INPUT=KIND, INPUT as written among the inputs, KIND one of bin, "
                       "dump, quelm, ihex, srec, elf (see binquelm-cli merge --help)");
            return std::nullopt;
        }
    }
    if (options.base) {
        const auto base = Take(ParseAddressWord(*options.base), "--base", *options.base);
        if (!base) return std::nullopt;
        plan.base = *base;
    }
    if (!options.to.empty()) {
        const auto form = Take(ParseFormWord(options.to), "--to", options.to);
        if (!form) return std::nullopt;
        plan.form = *form;
    }
    if (!options.overlap.empty()) {
        const auto policy = Take(ParseOverlapWord(options.overlap), "--overlap", options.overlap);
        if (!policy) return std::nullopt;
        plan.overlap = *policy;
    }
    for (const auto& [texts, ranges, option] :
         {std::tuple{&options.crop, &plan.crop, "--crop"},
          std::tuple{&options.exclude, &plan.exclude, "--exclude"}}) {
        if (!texts->empty()) ranges->clear();
        for (const std::string& text : *texts) {
            const auto range = Take(ParseRangeWord(text), option, text);
            if (!range) return std::nullopt;
            ranges->push_back(*range);
        }
    }
    if (!options.fill.empty()) {
        const auto fill = Take(ParseFillWord(options.fill), "--fill", options.fill);
        if (!fill) return std::nullopt;
        plan.fill = *fill;
    }
    if (!options.crcs.empty()) plan.checksums.clear();
    for (const std::string& text : options.crcs) {
        const auto checksum = Take(ParseChecksumWord(text), "--crc", text);
        if (!checksum) return std::nullopt;
        plan.checksums.push_back(*checksum);
    }
    if (options.start) {
        const auto start = Take(ParseAddressWord(*options.start), "--start", *options.start);
        if (!start) return std::nullopt;
        plan.start_address = *start;
    }
    if (!TakeSRecordOptions(options.srec_type, options.record_size, plan.srecords, "merge"))
        return std::nullopt;
    if (options.keep_segment_ff) plan.options.OmitFFAtSegmentEnd = false;
    if (options.omit_line_ff) plan.options.OmitFFAtLineEnd = true;
    if (plan.inputs.empty() || plan.output.empty()) {
        PrintError(
            "binquelm-cli: merge needs at least one INPUT and the OUTPUT, on the command "
            "line or in a recipe (see binquelm-cli merge --help)");
        return std::nullopt;
    }
    return plan;
}

}  // namespace

int RunMerge(std::vector<std::string>& arguments) {
    CLI::App app{
        "Lays several inputs into one flash image, with an overlap policy, cuts, fill and CRCs or "
        "checksums, and writes it as Quelm hex, a binary file, a hex dump or S-records. Exit 0: "
        "written; 1: the merge is refused (the reason names the inputs and addresses); 2: a "
        "usage error.",
        "binquelm-cli merge"};
    app.footer(kFooter);
    Options options;
    app.add_option("INPUT... OUTPUT", options.words,
                   "The inputs, in order, and the file to write (- for standard output)");
    app.add_option("--recipe", options.recipe,
                   "A TOML file naming all of it (README: Building the flash image); the options "
                   "given beside it override it, and INPUT... OUTPUT replace its inputs and "
                   "output");
    app.add_option("--base", options.base, "The address of the image's offset 0 (0 if not given)");
    app.add_option("--to", options.to, "The output form: quelm (the default), bin, dump or srec");
    app.add_option("--overlap", options.overlap,
                   "Where two inputs store one address: error (the default), same (identical "
                   "bytes are fine), later or earlier (whose bytes stay)");
    // Each of these takes one value a time it is given, however often.
    app.add_option("--crop", options.crop, "Keep only the inputs' bytes inside RANGE")
        ->allow_extra_args(false);
    app.add_option("--exclude", options.exclude, "Drop the inputs' bytes inside RANGE")
        ->allow_extra_args(false);
    app.add_option("--fill", options.fill,
                   "BYTE[:RANGE]: fill what no input holds (the data's span without RANGE)");
    app.add_option("--crc", options.crcs, "ALGORITHM:RANGE@ADDRESS[:le|:be], in order")
        ->allow_extra_args(false);
    app.add_option("--kind", options.kinds,
                   "INPUT=KIND: read INPUT as bin, dump, quelm, ihex, "
                   "srec or elf (otherwise recognised)")
        ->allow_extra_args(false);
    app.add_option("--start", options.start,
                   "The start address the output carries (S-records), over the inputs'");
    app.add_option("--record-size", options.record_size, "S-records: data bytes a record (16)");
    app.add_option("--srec-type", options.srec_type,
                   "S-records: 1, 2 or 3 (S1, S2, S3); otherwise the smallest that holds the "
                   "addresses");
    app.add_flag("--keep-segment-ff", options.keep_segment_ff,
                 "Quelm hex: write the trailing 0xFF bytes of each 64 KiB block");
    app.add_flag("--omit-line-ff", options.omit_line_ff,
                 "Quelm hex: leave out the trailing 0xFF bytes of each 16-byte line");
    app.add_flag("--map", options.map, "Print where every range of the image came from first");
    app.add_flag("--dry-run", options.dry_run, "Print the map and write nothing");
    app.add_flag("--verbose", options.verbose, "Print each status text on standard error");
    if (const auto exit = Parse(app, arguments)) return *exit;
    const auto plan = Plan(options);
    if (!plan) return kExitUsage;

    try {
        const MergeResult result = Merge(*plan);
        for (const std::string& warning : result.warnings)
            PrintError("binquelm-cli: warning: " + warning);
        if (options.map || options.dry_run) {
            std::cout << "map of " << (plan->output == "-" ? "standard output" : plan->output)
                      << " (" << OutputFormName(plan->form) << ", --base "
                      << AddressText(plan->base) << "):\n";
            for (const std::string& line : MergeMapLines(*plan, result))
                std::cout << line << '\n';
            std::cout.flush();
        }
        if (options.dry_run) return kExitSuccess;
        std::optional<VerboseStatusLine> verbose;
        SilentStatusLine silent;
        StatusLine& status = options.verbose ? static_cast<StatusLine&>(verbose.emplace())
                                             : static_cast<StatusLine&>(silent);
        WriteMerged(*plan, result, status);
    } catch (const MergeRefused& refusal) {
        PrintError("binquelm-cli: merge: " + std::string(refusal.what()) + "; nothing written");
        return kExitFailure;
    } catch (const ConversionError& failure) {
        // A fault of no file is the merge's own, as a refusal is.
        if (dynamic_cast<const IoError*>(&failure) == nullptr) {
            PrintError("binquelm-cli: merge: " + std::string(failure.what()));
            return kExitFailure;
        }
        ConversionJob job;
        job.output_path = plan->output;
        job.output_is_standard_output = plan->output == "-";
        PrintError(FailureMessage(failure, job));
        return kExitFailure;
    }
    return kExitSuccess;
}

}  // namespace binquelm::cli
