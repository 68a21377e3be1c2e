// binquelm-cli info: the memory map of a file as the conversion reads it, the CRC-32 of its
// data's span and of any range, and the size and CRC-32 of what the conversion writes; of an
// Intel HEX, S-record or ELF file, also its start address, header, machine and sections, and what
// to-bin writes.

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "base/hex_text.h"
#include "checksum/catalogue.h"
#include "command_support.h"
#include "commands.h"
#include "image/memory_image.h"
#include "job/merge_words.h"
#include "report/flash_image.h"
#include "to_support.h"

namespace binquelm::cli {

namespace {

// At least digits digits, and eight for an address past 24 bits.
std::string Hex(std::uint64_t value, int digits) {
    return HexText(value, value > 0xFFFFFF && digits < 8 ? 8 : digits);
}

std::string Crc(std::uint32_t crc) {
    return HexText(crc, 8);
}

// A checksum asked for with --crc ALGORITHM[:RANGE]: the algorithm and the range (none: the
// data's span).
struct ChecksumAsked {
    checksum::Algorithm algorithm;
    std::optional<ByteRange> range;
    std::string text;  // as given, for a refusal
};

std::optional<ChecksumAsked> ChecksumOption(const std::string& text) {
    const std::size_t colon = text.find(':');
    const auto found = checksum::FindAlgorithm(text.substr(0, colon));
    if (!found) {
        PrintError("binquelm-cli: --crc " + text + ": " + found.error().Text());
        return std::nullopt;
    }
    ChecksumAsked asked{*found, std::nullopt, text};
    if (colon != std::string::npos) {
        const auto range = ParseRangeWord(std::string_view(text).substr(colon + 1));
        if (!range) {
            PrintError("binquelm-cli: --crc " + text + ": RANGE: " + range.error().text +
                       " (see binquelm-cli info --help)");
            return std::nullopt;
        }
        asked.range = *range;
    }
    return asked;
}

// "CRC-32/MPEG-2 of 0x08000000 to 0x0801FFFF: 0x1A2B3C4D", 0xFF where nothing is stored.
std::string ChecksumLine(ChecksumAsked asked, const ByteRange& range, const FlashBytes& bytes,
                         int digits) {
    std::string line = std::string(asked.algorithm.name()) + " of " + Hex(range.first, digits) +
                       " to " + Hex(range.last, digits) + ": ";
    const std::uint64_t length = range.last - range.first + 1;
    if (const auto unit = asked.algorithm.unit(); unit && length % *unit != 0) {
        return line + "none: it takes whole " + std::to_string(*unit) + "-byte words, and the " +
               "range holds " + std::to_string(length) + " bytes";
    }
    std::vector<std::uint8_t> chunk;
    for (std::uint64_t at = range.first;;) {
        const std::uint64_t left = range.last - at;
        chunk.resize(static_cast<std::size_t>(std::min<std::uint64_t>(left, 0xFFFF) + 1));
        bytes.Copy(at, chunk);
        asked.algorithm.Update(chunk);
        if (left < 0x10000) break;
        at += chunk.size();
    }
    return line + Hex(asked.algorithm.Value(), static_cast<int>(2 * asked.algorithm.value_bytes()));
}

// The data's ranges, their count, and the CRC-32 of their span (the lowest data byte to the
// highest) and of the range asked for, with 0xFF where nothing is stored, as a flash erased before
// programming holds.
void PrintData(const std::vector<ByteRange>& ranges, std::uint64_t data_bytes, int digits,
               const FlashBytes& bytes, const std::optional<ByteRange>& range, bool with_span,
               const std::vector<ChecksumAsked>& checksums) {
    std::cout << "data:";
    if (ranges.empty()) std::cout << " none";
    std::cout << '\n';
    for (const auto& [first, last] : ranges) {
        std::cout << "  " << Hex(first, digits) << " to " << Hex(last, digits) << "  "
                  << (last - first + 1) << " bytes\n";
    }
    std::cout << "data bytes: " << data_bytes << '\n';
    const auto span_line = [&](const char* what, const ByteRange& span) {
        std::cout << what << Hex(span.first, digits) << " to " << Hex(span.last, digits) << ", "
                  << (span.last - span.first + 1) << " bytes, CRC-32 " << Crc(bytes.Crc32Of(span))
                  << '\n';
    };
    if (!ranges.empty() && with_span)
        span_line("data span: ", {ranges.front().first, ranges.back().last});
    if (range) span_line("range: ", *range);
    for (const ChecksumAsked& asked : checksums) {
        if (!asked.range && ranges.empty()) {
            std::cout << asked.algorithm.name() << " of the data's span: none: no data\n";
            continue;
        }
        const ByteRange over =
            asked.range.value_or(ByteRange{ranges.front().first, ranges.back().last});
        std::cout << ChecksumLine(asked, over, bytes, digits) << '\n';
    }
}

// An Intel HEX, S-record or ELF file: its addresses as the file gives them, what else it says,
// and what to-bin writes with the base given.
void DescribeToolchainFile(const std::string& path, const std::string& as, const FlashImage& image,
                           std::uint64_t base, bool base_given, bool read_again,
                           const std::optional<ByteRange>& range,
                           const std::vector<ChecksumAsked>& checksums) {
    const ToolchainLoad& load = *image.load;
    if (load.machine) std::cout << "machine: " << *load.machine << '\n';
    PrintData(load.ranges, load.data_bytes, 8, FlashBytes(load.stored), range, true, checksums);
    if (load.header) std::cout << "header: \"" << *load.header << "\"\n";
    if (!load.start_text.empty())
        std::cout << (image.kind == ContentKind::kElf ? "entry point: " : "start address: ")
                  << load.start_text << '\n';
    if (!load.sections.empty()) std::cout << "loaded:\n";
    for (const auto& section : load.sections)
        std::cout << "  " << section.name << "  " << Hex(section.address, 8) << "  " << section.size
                  << " bytes\n";
    if (load.HasErrors()) {
        std::size_t errors = 0;
        for (const auto& fault : load.faults)
            errors += !fault.warning;
        std::cout << "check: " << errors << (errors == 1 ? " fault" : " faults")
                  << ", so to-bin writes nothing; " << Findings::WhereListed(path, read_again, as)
                  << '\n';
        return;
    }
    const std::string to_bin = base_given ? "to-bin --base " + Hex(base, 8) : "to-bin";
    if (!load.outside_image_text.empty()) {
        std::cout << to_bin << ": " << load.outside_image_text << '\n';
    } else {
        std::cout << to_bin << ": " << image.bytes.size() << " bytes, CRC-32 "
                  << Crc(Crc32(image.bytes)) << '\n';
    }
    if (!load.faults.empty()) {
        std::cout << "check: " << load.faults.size()
                  << (load.faults.size() == 1 ? " warning; " : " warnings; ")
                  << Findings::WhereListed(path, read_again, as) << '\n';
    }
}

// The last address a range of --range or --crc may reach, with what it is, for the refusal: the
// 2 MiB image (or a longer binary file's end) for the kinds read from offset 0, the highest 32-bit
// address (or a 64-bit ELF's highest data byte) for those that carry their addresses. Past it no
// image holds a byte, erased or not, and a range of billions of bytes would take hours.
struct RangeBound {
    std::uint64_t last;
    std::string what;
};

RangeBound BoundOf(const FlashImage& image) {
    if (image.load) {
        std::uint64_t last = 0xFFFFFFFF;
        if (!image.load->ranges.empty()) last = std::max(last, image.load->ranges.back().last);
        return {last, "the highest address of a 32-bit flash"};
    }
    if (image.kind == ContentKind::kBinary && image.bytes.size() > kMemoryImageSize)
        return {image.bytes.size() - 1, "the file's last byte"};
    return {kMemoryImageSize - 1, "the last address of the 2 MiB image"};
}

// The usage error of a range past the bound, naming the option as given.
bool WithinBound(const ByteRange& range, const RangeBound& bound, const std::string& option,
                 int digits) {
    if (range.last <= bound.last) return true;
    PrintError("binquelm-cli: " + option + ": " + Hex(range.first, digits) + " to " +
               Hex(range.last, digits) + " reaches past " + Hex(bound.last, digits) + ", " +
               bound.what + " (see binquelm-cli info --help)");
    return false;
}

}  // namespace

int RunInfo(std::vector<std::string>& arguments) {
    CLI::App app{
        "Describes a file as the conversion reads it: the address ranges that hold data, the "
        "number of data bytes, the CRC-32 of their span, the size of the output the conversion "
        "writes and its CRC-32 (for a binary file, the file's own).",
        "binquelm-cli info"};
    std::string path;
    std::string as;
    std::optional<std::string> base_text;
    std::string range_text;
    app.add_option("FILE", path, "The file to describe, or - for standard input")->required();
    AddKindOption(app, as, true);
    app.add_option("--base", base_text,
                   "Intel HEX, S-records, ELF: the address to-bin puts at offset 0 (hex with 0x, "
                   "or decimal)");
    app.add_option("--range", range_text,
                   "Also the CRC-32 of exactly these bytes, 0xFF where nothing is stored: "
                   "START..END (END not included) or START+LENGTH, addresses as the file gives "
                   "them");
    std::vector<std::string> crc_texts;
    app.add_option("--crc", crc_texts,
                   "ALGORITHM[:RANGE]: also that CRC or checksum of the range (the data's span "
                   "without RANGE), 0xFF where nothing is stored: CRC-32/ISO-HDLC, STM32, "
                   "CRC-16/XMODEM, SUM-8 ... (binquelm-cli merge --help lists them)");
    if (const auto exit = Parse(app, arguments)) return *exit;
    std::vector<ChecksumAsked> checksums;
    for (const std::string& text : crc_texts) {
        auto asked = ChecksumOption(text);
        if (!asked) return kExitUsage;
        checksums.push_back(std::move(*asked));
    }
    const auto base = BaseFromOption(base_text, "info");
    if (!base) return kExitUsage;
    std::optional<ByteRange> range;
    if (!range_text.empty()) {
        range = RangeFromOption(range_text, "--range", "info");
        if (!range) return kExitUsage;
    }
    if (const auto exit = RequireFile(path)) return *exit;

    const std::string name = ShownName(path);
    try {
        StartedInput input = OpenToDescribe(path);
        const Sniff sniff = SniffContent(input.head);
        const auto named = KindFromWord(as);
        const ContentKind kind = named.value_or(RecogniseFile(sniff));
        const auto refuse_base = [&](ContentKind read_as) {
            PrintError(
                "binquelm-cli: --base applies to Intel HEX, S-records and ELF, whose "
                "addresses are absolute; " +
                name + " is read as " + KindName(read_as) + ", which starts at offset 0 (" +
                (IsColonText(read_as) ? "--as ihex reads it as standard Intel HEX; " : "") +
                "see binquelm-cli info --help)");
            return kExitUsage;
        };
        // A ":" file read as Quelm hex so far may still turn out standard Intel HEX.
        const bool may_take_base = TakesBase(kind) || (!named && kind == ContentKind::kQuelmHex);
        if (base_text.has_value() && !may_take_base) return refuse_base(kind);
        if (kind == ContentKind::kElf && !input.file.Size()) {
            PrintError("binquelm-cli: " + name + ": " + ElfOnStreamText());
            return kExitUsage;
        }
        const bool read_again = CanBeReadAgain(path, input);
        const FlashImage image = ReadFlashImage(std::move(input), {kind, named.has_value(), *base});
        if (base_text.has_value() && !TakesBase(image.kind)) return refuse_base(image.kind);
        if (!image.refusal.empty()) {
            PrintError("binquelm-cli: " + name + ": " + image.refusal + "; " +
                       (image.kind == ContentKind::kQuelmHex ? "quelm-to-bin" : "dump-to-bin") +
                       " refuses it");
            return kExitUsage;
        }

        const RangeBound bound = BoundOf(image);
        const int bound_digits = image.load ? 8 : 6;
        if (range && !WithinBound(*range, bound, "--range " + range_text, bound_digits))
            return kExitUsage;
        for (const ChecksumAsked& asked : checksums) {
            if (asked.range &&
                !WithinBound(*asked.range, bound, "--crc " + asked.text, bound_digits))
                return kExitUsage;
        }

        std::cout << name << ": " << KindName(image.kind) << '\n';
        if (image.load) {
            DescribeToolchainFile(path, as, image, *base, base_text.has_value(), read_again, range,
                                  checksums);
            return 0;
        }
        if (kind == ContentKind::kBinary && sniff.kind != ContentKind::kBinary &&
            sniff.kind != ContentKind::kEmpty && as.empty()) {
            std::cout << "  (it seems to be " << DescribeContent(sniff.kind)
                      << "; --as quelm or --as dump reads it as a text)\n";
        }
        std::vector<ByteRange> ranges;
        for (const auto& [first, last] : image.data_ranges)
            ranges.push_back({static_cast<std::uint64_t>(first), static_cast<std::uint64_t>(last)});
        const int digits = !ranges.empty() && ranges.back().last > 0xFFFFFF ? 8 : 6;
        // A binary file's span is the file, whose CRC-32 follows.
        PrintData(ranges, image.data_bytes, digits, FlashBytes(image.bytes, 0), range,
                  kind != ContentKind::kBinary, checksums);
        std::cout << (kind == ContentKind::kBinary ? "file: " : "output: ") << image.bytes.size()
                  << " bytes, CRC-32 " << Crc(Crc32(image.bytes)) << '\n';
        if (!image.findings.empty()) {
            std::cout << "check: " << image.findings.Summary(name) << "; "
                      << Findings::WhereListed(path, read_again, as) << '\n';
        }
        return 0;
    } catch (const std::exception& failure) {
        return CannotRead(path, failure);
    }
}

}  // namespace binquelm::cli
