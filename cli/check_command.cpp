// binquelm-cli check: lists every place where the forgiving read of a Quelm hex file or a hex
// dump differs from what a strict reader would take, using the converter's own reader; and every
// fault of an Intel HEX, S-record or ELF file, the very faults for which the to-* directions
// refuse it, wherever its addresses lie.

#include <algorithm>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "base/hex_text.h"
#include "command_support.h"
#include "commands.h"
#include "findings/fault_listing.h"
#include "formats/load/outside_image.h"
#include "job/input_read.h"
#include "job/read_with_check.h"
#include "job/toolchain_load.h"
#include "kinds/sniffing.h"
#include "to_support.h"

namespace binquelm::cli {

namespace {

void PrintFindings(const std::string& path, const Findings& findings) {
    for (const auto& finding : findings.Listed()) {
        std::cout << path;
        if (finding.line != 0) std::cout << ':' << finding.line;
        std::cout << ": " << finding.text << '\n';
    }
    bool cut = false;
    for (const auto& group : findings.groups()) {
        cut = cut || group.listed < group.count;
        if (findings.groups().size() == 1 && group.count == 1) break;
        std::cout << (group.AboutTheFile() ? "" : path + ": ") << group.Text(path);
        if (group.listed < group.count) std::cout << " (" << group.listed << " listed)";
        std::cout << '\n';
    }
    if (cut) std::cout << path << ": --all lists every one\n";
}

// What a file that is no text of any kind is, for a check that was not told what to expect.
std::optional<std::string> NotAHexText(const Sniff& sniff) {
    switch (sniff.kind) {
        case ContentKind::kQuelmHex:
        case ContentKind::kIntelHex:
        case ContentKind::kHexDump:
        case ContentKind::kSRecord:
        case ContentKind::kElf:
        case ContentKind::kHexdumpC:
        case ContentKind::kOd:
        case ContentKind::kOtherDump:
            return std::nullopt;  // a dump: its check says what the read makes of it
        case ContentKind::kEmpty:
            return "an empty file: quelm-to-bin makes 512 KiB of 0xFF from it, dump-to-bin an "
                   "empty file";
        case ContentKind::kBinary:
            return "seems to be a binary file, not a hex text (binquelm-cli info describes it)";
        case ContentKind::kOtherText:
            return "seems to be text that is neither Quelm hex nor a hex dump (--as quelm or "
                   "--as dump checks it as one)";
        default:
            return "seems to be " + std::string(DescribeContent(sniff.kind)) +
                   ", neither Quelm hex nor a hex dump";
    }
}

// The faults of a strict read, and of the image at the base asked for: each with its line, the
// first five of each kind unless all are asked for.
void PrintLoadFaultsOf(const std::string& name, const std::vector<LoadFault>& faults, bool all) {
    const FaultListing listing = ListFaults(faults, all);
    for (const LoadFault& fault : listing.listed) {
        std::cout << name;
        if (fault.line != 0) std::cout << ':' << fault.line;
        std::cout << ": " << (fault.warning ? "warning: " : "") << fault.text << '\n';
    }
    for (const auto& cut : listing.cut)
        std::cout << name << ": " << CutText(cut) << '\n';
    if (!listing.cut.empty()) std::cout << name << ": --all lists every one\n";
}

// The faults of the file, then that of its image: data the 2 MiB image cannot hold at the base
// given, or at any base when none is given.
std::vector<LoadFault> FaultsOf(const ToolchainLoad& load, std::optional<std::uint64_t> base) {
    std::vector<LoadFault> faults = load.faults;
    if (!load.ranges.empty()) {
        const ByteRange span{load.ranges.front().first, load.ranges.back().last};
        if ((base && load.outside_image) || (!base && !FittingBase(span))) {
            const std::string at = base ? "at --base " + AddressText(*base) + ", " : "";
            faults.push_back({0, FaultKind::kOutside, at + OutsideImageText(load)});
        }
    }
    return faults;
}

// "as it stands", or with the base it needs when none was given.
std::string HowItConverts(const ToolchainLoad& load, std::optional<std::uint64_t> base) {
    if (base || load.ranges.empty()) return "as it stands";
    const auto fits = FittingBase({load.ranges.front().first, load.ranges.back().last});
    if (!fits || *fits == 0) return "as it stands";
    return "with --base " + AddressText(*fits);
}

// An Intel HEX, S-record or ELF file, read strictly: every fault and warning with its line.
int CheckToolchainFile(const std::string& name, const ToolchainLoad& load, ContentKind kind,
                       std::optional<std::uint64_t> base, bool all) {
    const std::vector<LoadFault> faults = FaultsOf(load, base);
    if (faults.empty()) {
        std::cout << name << ": " << KindName(kind) << ", " << load.data_bytes
                  << " data bytes: nothing to list; it converts " << HowItConverts(load, base)
                  << '\n';
        return 0;
    }
    PrintLoadFaultsOf(name, faults, all);
    return kExitFound;
}

// A ":" file that is standard Intel HEX: what to-quelm makes of it, how quelm-to-bin and the
// window would take it, then its faults as Intel HEX.
int CheckStandardIntelHex(const std::string& path, const std::string& name,
                          const ToolchainLoad& load, const ReadWatch& quelm,
                          std::optional<std::uint64_t> base, bool all) {
    const std::vector<LoadFault> faults = FaultsOf(load, base);
    bool errors = false;
    for (const LoadFault& fault : faults)
        errors = errors || !fault.warning;
    std::cout << name << ": standard Intel HEX, "
              << (errors ? "which to-quelm refuses for the faults below"
                         : "which to-quelm converts " + HowItConverts(load, base));
    if (quelm.refused) {
        std::cout << "; quelm-to-bin and the window refuse it (" << quelm.refusal << ")\n";
    } else {
        const std::uint64_t places = quelm.findings.total();
        std::cout << "; quelm-to-bin and the window would misread it in " << places
                  << (places == 1 ? " place" : " places") << " (binquelm-cli check --as quelm "
                  << (path == kStandardStream ? "of a saved copy" : path) << " lists "
                  << (places == 1 ? "it" : "them") << ")\n";
    }
    PrintLoadFaultsOf(name, faults, all);
    return kExitFound;
}

}  // namespace

int RunCheck(std::vector<std::string>& arguments) {
    CLI::App app{
        "Lists every place where the forgiving read of a Quelm hex file or a hex dump differs "
        "from what a strict reader would take, and every fault of an Intel HEX, S-record or ELF "
        "file. Exit 0: nothing listed; 1: something listed; 2: a usage error or a file that "
        "cannot be read.",
        "binquelm-cli check"};
    std::string path;
    std::string as;
    std::optional<std::string> base_text;
    bool all = false;
    app.add_option("FILE", path, "The file to check, or - for standard input")->required();
    AddKindOption(app, as, false);
    app.add_option("--base", base_text,
                   "Intel HEX, S-records, ELF: the address of the image's start, whose 2 MiB "
                   "must hold the data (otherwise any base that holds it will do)");
    app.add_flag("--all", all, "List every place, not only the first few of each kind");
    if (const auto exit = Parse(app, arguments)) return *exit;
    std::optional<std::uint64_t> base;
    if (base_text) {
        base = BaseFromOption(base_text, "check");
        if (!base) return kExitUsage;
    }
    if (const auto exit = RequireFile(path)) return *exit;

    const std::string name = ShownName(path);
    try {
        StartedInput input = OpenToDescribe(path);
        const auto named = KindFromWord(as);
        ContentKind kind;
        if (named) {
            kind = *named;
        } else {
            const Sniff sniff = SniffContent(input.head);
            if (const auto what = NotAHexText(sniff)) {
                std::cout << name << ": " << *what << '\n';
                return kExitFound;
            }
            kind = RecogniseKind(sniff).value_or(ContentKind::kHexDump);
            if (kind == ContentKind::kBinary) kind = ContentKind::kHexDump;
        }
        if (base && !TakesBase(kind) && kind != ContentKind::kQuelmHex) {
            PrintError(
                "binquelm-cli: --base applies to Intel HEX, S-records and ELF, whose "
                "addresses are absolute; " +
                name + " is read as " + KindName(kind) + " (see binquelm-cli check --help)");
            return kExitUsage;
        }
        if (kind == ContentKind::kElf && !input.file.Size()) {
            PrintError("binquelm-cli: " + name + ": " + ElfOnStreamText());
            return kExitUsage;
        }
        ReadWatch watch(ReadWatch::Output::kNone, all);
        ReadWatch quelm(ReadWatch::Output::kNone, all);
        const bool colon_recognised = !named && IsColonText(kind);
        const InputRead read =
            ReadInput(std::move(input), {kind, named.has_value(), base.value_or(0)}, watch,
                      colon_recognised ? &quelm : nullptr);
        if (read.load) {
            if (colon_recognised)
                return CheckStandardIntelHex(path, name, *read.load, quelm, base, all);
            return CheckToolchainFile(name, *read.load, read.kind, base, all);
        }
        if (base) {
            PrintError("binquelm-cli: --base applies to Intel HEX, S-records and ELF; " + name +
                       " is Quelm hex, which starts at offset 0 (--as ihex reads it as Intel HEX)");
            return kExitUsage;
        }
        if (watch.findings.empty()) {
            std::cout << name << ": " << KindName(read.kind) << ", " << watch.lines
                      << (watch.lines == 1 ? " line" : " lines");
            // An erased image, as bin-to-quelm writes it: right as it stands, but no strict
            // reader takes it, which is worth a word.
            if (read.kind == ContentKind::kQuelmHex && watch.stored.Ranges().empty()) {
                std::cout << ": nothing to list; it holds no data, so the conversion writes 0xFF "
                             "bytes alone (to-bin refuses a file without data)\n";
                return 0;
            }
            std::cout << ": nothing to list; a strict reader takes what the conversion takes\n";
            return 0;
        }
        PrintFindings(name, watch.findings);
        return kExitFound;
    } catch (const std::exception& failure) {
        return CannotRead(path, failure);
    }
}

}  // namespace binquelm::cli
