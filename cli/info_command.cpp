// binquelm-cli info: the memory map of a binary file, Quelm hex file or hex dump as the
// conversion reads it, with the size and CRC-32 of what the conversion writes.

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "command_support.h"
#include "commands.h"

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

}  // namespace

int RunInfo(std::vector<std::string>& arguments) {
    CLI::App app{
        "Describes a binary file, Quelm hex file or hex dump as the conversion reads it: the "
        "address ranges that hold data, the number of data bytes, the size of the output the "
        "conversion writes and its CRC-32 (for a binary file, the file's own).",
        "binquelm-cli info"};
    std::string path;
    std::string as;
    app.add_option("FILE", path, "The file to describe, or - for standard input")->required();
    AddKindOption(app, as, true);
    if (const auto exit = Parse(app, arguments)) return *exit;
    if (const auto exit = RequireFile(path)) return *exit;

    const std::string name = ShownName(path);
    try {
        StartedInput input = OpenToDescribe(path);
        const Sniff sniff = SniffContent(input.head);
        const ContentKind kind = KindFromWord(as).value_or(RecogniseFile(sniff));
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
