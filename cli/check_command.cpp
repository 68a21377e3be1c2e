// binquelm-cli check: lists every place where the forgiving read of a Quelm hex file or a hex
// dump differs from what a strict reader would take, using the converter's own reader; and every
// fault of an Intel HEX, S-record or ELF file, which the to-* directions read strictly.

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "check/read_with_check.h"
#include "check/sniffing.h"
#include "check/toolchain_image.h"
#include "command_support.h"
#include "commands.h"
#include "job/toolchain_load.h"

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

// What a file that is no text of either kind is, for a check that was not told what to expect.
std::optional<std::string> NotAHexText(const Sniff& sniff) {
    switch (sniff.kind) {
        case ContentKind::kQuelmHex:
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

// A toolchain's file, read strictly: every fault and warning with its line, the first five of
// each kind unless all are asked for.
int CheckToolchainFile(const std::string& name, StartedInput input, ContentKind kind, bool all) {
    constexpr std::size_t kListedPerKind = 5;
    const ToolchainLoad load = LoadToolchainFile(std::move(input), kind, 0);
    if (load.faults.empty()) {
        std::cout << name << ": " << KindName(kind) << ", " << load.data_bytes
                  << " data bytes: nothing to list; it converts as it stands\n";
        return 0;
    }
    std::vector<std::pair<std::string, std::size_t>> kinds;  // in the order first found
    for (const LoadFault& fault : load.faults) {
        auto found = std::find_if(kinds.begin(), kinds.end(),
                                  [&](const auto& seen) { return seen.first == fault.kind; });
        if (found == kinds.end()) found = kinds.insert(kinds.end(), {fault.kind, 0});
        if (++found->second > kListedPerKind && !all) continue;
        std::cout << name;
        if (fault.line != 0) std::cout << ':' << fault.line;
        std::cout << ": " << (fault.warning ? "warning: " : "") << fault.text << '\n';
    }
    bool cut = false;
    for (const auto& [each, count] : kinds) {
        if (all || count <= kListedPerKind) continue;
        cut = true;
        std::cout << name << ": " << count << " places of one kind (" << each << "), "
                  << kListedPerKind << " listed\n";
    }
    if (cut) std::cout << name << ": --all lists every one\n";
    return kExitFound;
}

}  // namespace

int RunCheck(std::vector<std::string>& arguments) {
    CLI::App app{
        "Lists every place where the forgiving read of a Quelm hex file or a hex dump differs "
        "from what a strict reader would take. Exit 0: nothing listed; 1: something listed; "
        "2: a usage error or a file that cannot be read.",
        "binquelm-cli check"};
    std::string path;
    std::string as;
    bool all = false;
    app.add_option("FILE", path, "The file to check, or - for standard input")->required();
    AddKindOption(app, as, false);
    app.add_flag("--all", all, "List every place, not only the first few of each kind");
    if (const auto exit = Parse(app, arguments)) return *exit;
    if (const auto exit = RequireFile(path)) return *exit;

    const std::string name = ShownName(path);
    try {
        StartedInput input = OpenToDescribe(path);
        ContentKind kind;
        if (const auto forced = KindFromWord(as)) {
            kind = *forced;
        } else {
            const Sniff sniff = SniffContent(input.head);
            if (const auto what = NotAHexText(sniff)) {
                std::cout << name << ": " << *what << '\n';
                return kExitFound;
            }
            kind = sniff.kind == ContentKind::kQuelmHex  ? ContentKind::kQuelmHex
                   : sniff.kind == ContentKind::kSRecord ? ContentKind::kSRecord
                   : sniff.kind == ContentKind::kElf     ? ContentKind::kElf
                                                         : ContentKind::kHexDump;
        }
        if (kind != ContentKind::kQuelmHex && kind != ContentKind::kHexDump)
            return CheckToolchainFile(name, std::move(input), kind, all);
        ReadWatch watch(ReadWatch::Output::kNone, all);
        ReadTextWithCheck(kind, std::move(input), watch);
        if (watch.findings.empty()) {
            std::cout << name << ": " << KindName(kind) << ", " << watch.lines
                      << " lines: nothing to list; a strict reader takes what the conversion "
                         "takes\n";
            return 0;
        }
        PrintFindings(name, watch.findings);
        return kExitFound;
    } catch (const std::exception& failure) {
        return CannotRead(path, failure);
    }
}

}  // namespace binquelm::cli
