// The directions that take any input: to-quelm, to-bin and to-dump, with the input's kind named
// by --from or recognised from its content, and --base for the files whose addresses are
// absolute. A pair an existing direction converts alone is handed to it, so that it converts
// exactly as that direction does; every other pair goes through the image.

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "command_support.h"
#include "commands.h"
#include "console.h"
#include "conversion_check.h"
#include "conversion_run.h"
#include "failure_messages.h"
#include "job/conversions.h"
#include "job/input_read.h"
#include "job/to_conversion.h"
#include "kinds/input_kind.h"
#include "kinds/sniffing.h"
#include "terminal_progress.h"
#include "to_support.h"
#include "verbose_status_line.h"

namespace binquelm::cli {

namespace {

struct Settings {
    std::string form_word;
    std::string from;
    std::optional<std::string> base_text;
    bool keep_segment_ff = false;
    bool omit_line_ff = false;
    bool verbose = false;
    bool strict = false;
    std::string size_text;
    std::optional<std::int64_t> record_size;
    std::optional<std::int64_t> srec_type;
    AnyInputJob any;
};

// Says which kind INPUT is read as. --strict is for the forgiving reads of Quelm hex and hex
// dumps: the toolchains' kinds are read strictly whatever is asked, and a binary file's bytes
// are taken as they are; it is dropped with a warning, as the conversions drop it.
void TakeKind(Settings& settings, const std::string& name, ContentKind kind) {
    SayKindTaken(name, kind, settings.verbose);
    if (!settings.strict || kind == ContentKind::kQuelmHex || kind == ContentKind::kHexDump) return;
    settings.strict = false;
    const std::string form = "to-" + std::string(OutputFormWord(settings.any.form));
    PrintError(
        "binquelm-cli: warning: --strict only affects Quelm hex and hex dump inputs; ignored for " +
        name + ": " +
        (kind == ContentKind::kBinary ? form + " takes a binary file's bytes as they are"
                                      : form + " reads " + KindName(kind) + " strictly anyway"));
}

// A pair a window direction converts alone, run as that direction, so that it converts exactly
// as the direction does.
int RunAsDirection(const Settings& settings, ConversionDirection direction) {
    ConversionJob job = settings.any.job;
    job.direction = direction;
    return RunDirectionJob(job, {settings.verbose, settings.strict});
}

int Convert(Settings& settings, StartedInput input) {
    ConversionJob& job = settings.any.job;
    const std::string name = InputName(job);
    ConversionProgress progress(job, settings.verbose);
    // A Quelm hex or dump read through the image is checked as its own direction checks it.
    const bool reads_text =
        settings.any.kind == ContentKind::kQuelmHex || settings.any.kind == ContentKind::kHexDump;
    ConversionCheck conversion_check(job, settings.strict, reads_text);
    const bool read_again = CanBeReadAgain(job.input_path, input);
    try {
        const AnyInputOutcome outcome = ConvertAnyInput(settings.any, std::move(input));
        progress.Stop();
        for (const auto& warning : outcome.warnings)
            PrintError("binquelm-cli: warning: " + name + ": " + warning.Framed());
    } catch (const LoadRefused& refusal) {
        progress.Stop();
        PrintLoadFaults(name, refusal.faults(), read_again);
        PrintError("binquelm-cli: " + name + ": not converted, nothing written");
        return kExitFailure;
    } catch (const ImageLongerThanSize& refusal) {
        progress.Stop();
        PrintError("binquelm-cli: " + name + ": " + refusal.what());
        return kExitFailure;
    } catch (const LoadOutsideImage& refusal) {
        progress.Stop();
        PrintError("binquelm-cli: " + name + ": " + refusal.what() + "; nothing written");
        return kExitFailure;
    } catch (const ConversionError&) {
        progress.Stop();
        return PrintConversionFailure(conversion_check, job);
    }
    conversion_check.WarnIfFound();
    return kExitSuccess;
}

// The existing direction a pair is handed to, so that it converts exactly as that direction does:
// a binary file to Quelm hex or a dump, a dump to a binary file of its own length.
ConversionDirection Delegated(const AnyInputJob& any) {
    const ConversionDirection direct = DirectDirection(any.kind, any.form);
    if (direct == direction::kQuelmHexToBin) return direction::kNone;  // to-bin pads its own way
    if (direct == direction::kStdHexToBin && any.size) return direction::kNone;
    return direct;
}

}  // namespace

bool NamesAnyInputDirection(const std::string& word) {
    const ConversionRow* row = ConversionOfWord(word);
    return row != nullptr && !row->input;
}

namespace {

void AddOptions(CLI::App& app, Settings& settings) {
    ConversionJob& job = settings.any.job;
    app.add_option("DIRECTION", settings.form_word, "to-quelm, to-bin, to-dump or to-srec")
        ->required();
    app.add_option("INPUT", job.input_path, "The file to convert, or - for standard input")
        ->required();
    app.add_option("OUTPUT", job.output_path,
                   "The file to write (replaced), or - for standard output")
        ->required();
    app.add_option("--from", settings.from,
                   "Read INPUT as bin, dump, quelm, ihex, srec or elf (otherwise recognised)")
        ->check(CLI::IsMember({"bin", "dump", "quelm", "ihex", "srec", "elf"}));
    app.add_option("--base", settings.base_text,
                   "Intel HEX, S-records, ELF: the address that becomes offset 0 of the image "
                   "(hex with 0x, or decimal; 0 if not given)");
    app.add_flag("--keep-segment-ff", settings.keep_segment_ff,
                 "to-quelm: write the trailing 0xFF bytes of each 64 KiB block");
    app.add_flag("--omit-line-ff", settings.omit_line_ff,
                 "to-quelm: leave out the trailing 0xFF bytes of each 16-byte line");
    app.add_flag("--verbose", settings.verbose,
                 "Print the kind INPUT is read as, then each status text, on standard error");
    app.add_option("--record-size", settings.record_size,
                   "to-srec: data bytes a record (16; up to 252, 251 or 250 for S1, S2, S3)");
    app.add_option("--srec-type", settings.srec_type,
                   "to-srec: 1, 2 or 3 (S1, S2, S3); otherwise the smallest that holds the "
                   "addresses");
    app.add_option("--size", settings.size_text,
                   "to-bin: the image's length in bytes (0x80000, 524288, 512K, 1M, 2M); "
                   "otherwise, for a file with addresses or Quelm hex, the smallest of 512 KiB, "
                   "1 MiB and 2 MiB that holds the image; a binary file or a dump as long as it "
                   "is");
    app.add_flag("--strict", settings.strict,
                 "Quelm hex and dump inputs: fail, writing nothing, where check would list "
                 "anything (otherwise a warning)");
}

// The usage error of --base given for a kind whose data start at offset 0.
int BaseRefused(const std::string& what) {
    PrintError(
        "binquelm-cli: --base applies to Intel HEX, S-records and ELF, whose addresses are "
        "absolute; " +
        what);
    return kExitUsage;
}

// The job the options ask for; the usage error's exit status where they ask for none.
std::optional<int> Prepare(Settings& settings) {
    ConversionJob& job = settings.any.job;
    const ConversionRow* row = ConversionOfWord(settings.form_word);
    if (row == nullptr || row->input) {
        PrintError(UnknownCommandMessage(settings.form_word));
        return kExitUsage;
    }
    settings.any.form = row->form;
    if (settings.base_text) {
        const auto base = BaseFromOption(settings.base_text, settings.form_word);
        if (!base) return kExitUsage;
        settings.any.base = *base;
    }
    if (const auto from = InputKindFromWord(settings.from)) {
        settings.any.kind = *from;
        settings.any.kind_named = true;
        if (settings.base_text && !TakesBase(*from)) {
            return BaseRefused(std::string(InputKindName(*from)) +
                               " starts at offset 0 (see binquelm-cli " + settings.form_word +
                               " --help)");
        }
    }
    if (!TakeSRecordOptions(settings.srec_type, settings.record_size, settings.any.srecords,
                            "to-srec"))
        return kExitUsage;
    if (!settings.size_text.empty()) {
        const auto size = SizeFromOption(settings.size_text);
        if (!size) return kExitUsage;
        if (row->form == OutputForm::kBinary) {
            settings.any.size = *size;
        } else {
            PrintError("binquelm-cli: warning: --size only affects to-bin; ignored");
        }
    }
    if (row->form != OutputForm::kQuelmHex) {
        for (const auto& [given, option] :
             {std::pair{settings.keep_segment_ff, "--keep-segment-ff"},
              std::pair{settings.omit_line_ff, "--omit-line-ff"}}) {
            if (given) {
                PrintError(std::string("binquelm-cli: warning: ") + option +
                           " only affects to-quelm; ignored");
            }
        }
    }
    job.options.OmitFFAtSegmentEnd = !settings.keep_segment_ff;
    job.options.OmitFFAtLineEnd = settings.omit_line_ff;
    job.input_is_standard_input = job.input_path == kStandardStream;
    job.output_is_standard_output = job.output_path == kStandardStream;
    job.may_wait_for_named_pipes = true;
    job.direction = direction::kBinToQuelmHex;  // any: CheckJob only asks that one is chosen
    if (const auto check = CheckJob(job); check != JobCheck::kComplete) {
        PrintError(IncompleteJobMessage(check, job));
        return kExitUsage;
    }
    return std::nullopt;
}

// The kind of an input no --from names, from its start; the exit status where none will do.
std::optional<int> Recognise(Settings& settings, const StartedInput& input,
                             const std::string& name) {
    const Sniff sniff = SniffContent(input.head);
    auto recognised = RecogniseKind(sniff);
    if (!recognised) {
        PrintError("binquelm-cli: " + name + ": seems to be " +
                   std::string(DescribeContent(sniff.kind)) +
                   ", which no reader takes; nothing written (--from bin converts its bytes as "
                   "they are)");
        return kExitFailure;
    }
    // A ":" file is read strictly, as Intel HEX, whichever dialect it is: Quelm hex that is
    // sound reads to the same image, and one cut short or damaged is refused rather than
    // converted into a wrong image (--from quelm reads it forgivingly, as quelm-to-bin does).
    if (*recognised == ContentKind::kQuelmHex) recognised = ContentKind::kIntelHex;
    settings.any.kind = *recognised;
    if (settings.base_text && !TakesBase(*recognised)) {
        return BaseRefused(name + " is read as " + std::string(InputKindName(*recognised)) +
                           ", which starts at offset 0 (--from names another kind)");
    }
    return std::nullopt;
}

}  // namespace

int RunTo(std::vector<std::string>& arguments, const std::string& word) {
    CLI::App app{
        "Converts any firmware file (a binary file, a hex dump, Quelm hex, Intel HEX, "
        "Motorola S-records or ELF) to Quelm hex, a binary image, a hex dump or S-records.",
        "binquelm-cli"};
    app.footer(kToHelpFooter);
    Settings settings;
    AddOptions(app, settings);
    if (const auto exit = Parse(app, arguments, {}, "binquelm-cli " + word)) return *exit;
    if (const auto exit = Prepare(settings)) return *exit;
    const ConversionJob& job = settings.any.job;
    const std::string name = InputName(job);
    // A kind named, of a pair a window direction converts alone: that direction, as it stands.
    if (settings.any.kind_named && Delegated(settings.any) != direction::kNone) {
        TakeKind(settings, name, settings.any.kind);
        return RunAsDirection(settings, Delegated(settings.any));
    }
    StartedInput input;
    try {
        input = OpenToDescribe(job.input_path);
    } catch (const ConversionError& failure) {
        PrintError(FailureMessage(failure, job));
        return kExitUsage;
    }
    if (!settings.any.kind_named) {
        if (const auto exit = Recognise(settings, input, name)) return *exit;
    }
    TakeKind(settings, name, settings.any.kind);
    // A file is opened again by the direction; a stream goes on from its start.
    if (const ConversionDirection direct = Delegated(settings.any);
        direct != direction::kNone && CanBeReadAgain(job.input_path, input)) {
        input.file.Close();
        return RunAsDirection(settings, direct);
    }
    if (settings.any.kind == ContentKind::kElf && !input.file.Size()) {
        PrintError("binquelm-cli: " + name + ": " + ElfOnStreamText());
        return kExitUsage;
    }
    return Convert(settings, std::move(input));
}

}  // namespace binquelm::cli
