// binquelm-cli info: the memory map of a binary file, Quelm hex file or hex dump as the
// conversion reads it, with the size and CRC-32 of what the conversion writes; of an Intel HEX,
// S-record or ELF file, also its start address, header and sections, and what to-bin writes.

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "check/toolchain_image.h"
#include "command_support.h"
#include "commands.h"
#include "to_support.h"

namespace binquelm::cli {

namespace {

std::string Hex(std::int64_t value, int digits) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%0*llX", digits, static_cast<long long>(value));
    return text;
}

std::string Crc(std::uint32_t crc) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", crc);
    return text;
}

// The check that lists the findings, told to read the file as info was; a stream is gone once
// read, so only a saved copy of it can be checked.
std::string WhereListed(const std::string& path, const std::string& as, bool read_again) {
    const std::string check = "binquelm-cli check " + (as.empty() ? "" : "--as " + as + " ");
    return read_again ? check + path + " lists them" : check + "lists them in a saved copy";
}

// An Intel HEX, S-record or ELF file: its addresses as the file gives them, what else it says,
// and what to-bin writes with the base given.
int DescribeToolchainFile(const std::string& path, const std::string& as, StartedInput input,
                          ContentKind kind, std::uint64_t base, bool base_given) {
    const std::string name = ShownName(path);
    const bool read_again = CanBeReadAgain(path, input);
    const ToolchainImage read = ReadToolchainImage(std::move(input), kind, base);
    const ToolchainLoad& load = read.load;
    std::cout << name << ": " << KindName(kind) << '\n';
    std::cout << "data:";
    if (load.ranges.empty()) std::cout << " none";
    std::cout << '\n';
    for (const auto& [first, last] : load.ranges) {
        std::cout << "  " << Hex(static_cast<std::int64_t>(first), 8) << " to "
                  << Hex(static_cast<std::int64_t>(last), 8) << "  " << (last - first + 1)
                  << " bytes\n";
    }
    std::cout << "data bytes: " << load.data_bytes << '\n';
    if (load.header) std::cout << "header: \"" << *load.header << "\"\n";
    if (!load.start_text.empty())
        std::cout << (kind == ContentKind::kElf ? "entry point: " : "start address: ")
                  << load.start_text << '\n';
    if (!load.sections.empty()) std::cout << "loaded:\n";
    for (const auto& section : load.sections) {
        std::cout << "  " << section.name << "  "
                  << Hex(static_cast<std::int64_t>(section.address), 8) << "  " << section.size
                  << " bytes\n";
    }
    if (load.HasErrors()) {
        std::size_t errors = 0;
        for (const auto& fault : load.faults)
            errors += !fault.warning;
        std::cout << "check: " << errors << (errors == 1 ? " fault" : " faults")
                  << ", so to-bin writes nothing; " << WhereListed(path, as, read_again) << '\n';
        return 0;
    }
    const std::string to_bin =
        base_given ? "to-bin --base " + Hex(static_cast<std::int64_t>(base), 8) : "to-bin";
    if (!read.Converts()) {
        std::cout << to_bin << ": " << load.outside_image_text << '\n';
        return 0;
    }
    std::cout << to_bin << ": " << read.image.bytes.size() << " bytes, CRC-32 "
              << Crc(Crc32(read.image.bytes)) << '\n';
    if (!load.faults.empty()) {
        std::cout << "check: " << load.faults.size()
                  << (load.faults.size() == 1 ? " warning; " : " warnings; ")
                  << WhereListed(path, as, read_again) << '\n';
    }
    return 0;
}

}  // namespace

int RunInfo(std::vector<std::string>& arguments) {
    CLI::App app{
        "Describes a binary file, Quelm hex file or hex dump as the conversion reads it: the "
        "address ranges that hold data, the number of data bytes, the size of the output the "
        "conversion writes and its CRC-32 (for a binary file, the file's own).",
        "binquelm-cli info"};
    std::string path;
    std::string as;
    std::optional<std::string> base_text;
    app.add_option("FILE", path, "The file to describe, or - for standard input")->required();
    AddKindOption(app, as, true);
    app.add_option("--base", base_text,
                   "Intel HEX, S-records, ELF: the address to-bin puts at offset 0 (hex with 0x, "
                   "or decimal)");
    if (const auto exit = Parse(app, arguments)) return *exit;
    const auto base = BaseFromOption(base_text, "info");
    if (!base) return kExitUsage;
    if (const auto exit = RequireFile(path)) return *exit;

    const std::string name = ShownName(path);
    try {
        StartedInput input = OpenToDescribe(path);
        const Sniff sniff = SniffContent(input.head);
        const ContentKind kind = KindFromWord(as).value_or(RecogniseFile(sniff));
        if (TakesBase(kind))
            return DescribeToolchainFile(path, as, std::move(input), kind, *base,
                                         base_text.has_value());
        if (base_text) {
            PrintError(
                "binquelm-cli: --base applies to Intel HEX, S-records and ELF, whose "
                "addresses are absolute; " +
                name + " is read as " + KindName(kind) + " (see binquelm-cli info --help)");
            return kExitUsage;
        }
        const bool read_again = CanBeReadAgain(path, input);
        const FlashImage image = ReadFlashImage(std::move(input), kind);

        std::cout << name << ": " << KindName(kind) << '\n';
        if (kind == ContentKind::kBinary && sniff.kind != ContentKind::kBinary &&
            sniff.kind != ContentKind::kEmpty && as.empty()) {
            std::cout << "  (it seems to be " << DescribeContent(sniff.kind)
                      << "; --as quelm or --as dump reads it as a text)\n";
        }
        const std::int64_t highest = image.data_ranges.empty() ? 0 : image.data_ranges.back().last;
        const int digits = highest > 0xFFFFFF ? 8 : 6;
        std::cout << "data:";
        if (image.data_ranges.empty()) std::cout << " none";
        std::cout << '\n';
        for (const auto& range : image.data_ranges) {
            std::cout << "  " << Hex(range.first, digits) << " to " << Hex(range.last, digits)
                      << "  " << (range.last - range.first + 1) << " bytes\n";
        }
        std::cout << "data bytes: " << image.data_bytes << '\n';
        std::cout << (kind == ContentKind::kBinary ? "file: " : "output: ") << image.bytes.size()
                  << " bytes, CRC-32 " << Crc(Crc32(image.bytes)) << '\n';
        if (!image.findings.empty()) {
            std::cout << "check: " << image.findings.Summary(name) << "; "
                      << WhereListed(path, as, read_again) << '\n';
        }
        return 0;
    } catch (const std::exception& failure) {
        return CannotRead(path, failure);
    }
}

}  // namespace binquelm::cli
