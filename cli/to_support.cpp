#include "to_support.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "base/hex_text.h"
#include "command_support.h"
#include "console.h"
#include "findings/fault_listing.h"

namespace binquelm::cli {

const char* const kToHelpFooter =
    R"(Without --from, INPUT's kind is recognised from its content: ELF, S-records, ":" records
(read as standard Intel HEX), a hex dump, or a binary file. Other text (an HTML page, UTF-16,
hexdump -C output) is refused; --from bin converts its bytes as they are.

to-bin writes the image padded with 0xFF to 512 KiB, 1 MiB or 2 MiB, as quelm-to-bin does;
to-quelm and to-dump write what bin-to-quelm and bin-to-dump write for that image.

Examples:
  binquelm-cli to-quelm --base 0x08000000 app.elf app.hex
  binquelm-cli to-quelm --base 0x08000000 app.s19 app.hex
  binquelm-cli compare --base 0x08000000 app.elf --as-b quelm app.hex)";

std::string AddressFaultText(const Address& address, std::string_view option, std::string_view text,
                             std::string_view help_command) {
    const std::string given = "binquelm-cli: " + std::string(option) + " " + std::string(text);
    switch (address.fault) {
        case AddressFault::kNone:
            return "";
        case AddressFault::kEmpty:
            return "binquelm-cli: " + std::string(option) +
                   " is empty; give an address, hex with 0x (0x08000000) or decimal";
        case AddressFault::kLeadingZero: {
            const std::string_view decimal =
                text.substr(std::min(text.find_first_not_of('0'), text.size() - 1));
            return given + ": a leading 0 without 0x is ambiguous; write 0x" + std::string(text) +
                   " for a hexadecimal address or " + std::string(decimal) + " for a decimal one";
        }
        case AddressFault::kTooLarge:
            return given + ": too large for an address of 64 bits (at most 0xFFFFFFFFFFFFFFFF)";
        case AddressFault::kNotANumber:
            break;
    }
    return "binquelm-cli: " + std::string(option) +
           " takes an address, hex with 0x (0x08000000) or decimal, not '" + std::string(text) +
           "' (see binquelm-cli " + std::string(help_command) + " --help)";
}

std::optional<std::uint64_t> BaseFromOption(const std::optional<std::string>& text,
                                            std::string_view help_command,
                                            std::string_view option) {
    if (!text) return 0;
    const Address base = ParseAddress(*text);
    if (base) return *base;
    PrintError(AddressFaultText(base, option, *text, help_command));
    return std::nullopt;
}

void SayKindTaken(const std::string& name, ContentKind kind, bool verbose) {
    if (!verbose && !console::StandardErrorIsTerminal()) return;
    PrintError("binquelm-cli: reading " + name + " as " + std::string(InputKindName(kind)));
}

void PrintLoadFaults(const std::string& name, const std::vector<LoadFault>& faults,
                     bool read_again) {
    const FaultListing listing = ListFaults(faults, false);
    for (const LoadFault& fault : listing.listed) {
        PrintError(std::string("binquelm-cli: ") + (fault.warning ? "warning: " : "") + name +
                   ": " + fault.Framed());
    }
    for (const auto& cut : listing.cut)
        PrintError("binquelm-cli: " + name + ": " + CutText(cut));
    if (!listing.cut.empty()) {
        PrintError("binquelm-cli: " + name + ": binquelm-cli check --all " +
                   (read_again ? name + " lists every one" : "lists every one in a saved copy"));
    }
}

std::optional<ByteRange> RangeFromOption(const std::string& text, std::string_view option,
                                         std::string_view help_command) {
    const auto refuse = [&](const std::string& why) -> std::optional<ByteRange> {
        PrintError("binquelm-cli: " + std::string(option) + " " + text + ": " + why +
                   " (see binquelm-cli " + std::string(help_command) + " --help)");
        return std::nullopt;
    };
    const std::size_t dots = text.find("..");
    const std::size_t plus = text.find('+');
    if (dots == std::string::npos && plus == std::string::npos)
        return refuse("write START..END (END not included) or START+LENGTH");
    const bool by_end = dots != std::string::npos;
    const std::size_t cut = by_end ? dots : plus;
    const auto start = ParseAddress(text.substr(0, cut));
    const auto second = ParseAddress(text.substr(cut + (by_end ? 2 : 1)));
    if (!start || !second)
        return refuse("START and " + std::string(by_end ? "END" : "LENGTH") +
                      " are addresses, hex with 0x (0x08000000) or decimal");
    if (by_end && *second <= *start) return refuse("END is not after START");
    if (!by_end && *second == 0) return refuse("LENGTH is 0");
    if (!by_end && *second - 1 > UINT64_MAX - *start) return refuse("the range runs past 2^64");
    return ByteRange{*start, by_end ? *second - 1 : *start + (*second - 1)};
}

std::optional<std::uint64_t> SizeFromOption(const std::string& text) {
    std::string digits = text;
    std::uint64_t unit = 1;
    if (!digits.empty() && (digits.back() == 'K' || digits.back() == 'k')) unit = 1024;
    if (!digits.empty() && (digits.back() == 'M' || digits.back() == 'm')) unit = 1024 * 1024;
    if (unit != 1) digits.pop_back();
    const auto value = ParseAddress(digits);
    if (!value || *value == 0 || *value > UINT64_MAX / unit) {
        PrintError(
            "binquelm-cli: --size takes a length in bytes (0x80000, 524288, 512K, 1M), not '" +
            text + "' (see binquelm-cli to-bin --help)");
        return std::nullopt;
    }
    return *value * unit;
}

bool TakeSRecordOptions(std::optional<std::int64_t> type, std::optional<std::int64_t> size,
                        SRecordLayout& layout, std::string_view help_command) {
    const std::string see = " (see binquelm-cli " + std::string(help_command) + " --help)";
    if (type) {
        if (*type < 0 || *type > 3) {
            PrintError("binquelm-cli: --srec-type " + std::to_string(*type) +
                       ": the S-record type is 1, 2 or 3 (S1, S2 or S3 records), or 0 for the "
                       "smallest that holds the addresses" +
                       see);
            return false;
        }
        layout.data_type = static_cast<int>(*type);
    }
    if (size) {
        // Where the type is left open, the one the addresses choose may hold fewer: the merge and
        // the writer check that once the addresses are known.
        const int held_by = std::max(layout.data_type, 1);
        const auto most = static_cast<std::int64_t>(MaxSRecordBytes(held_by));
        if (*size < 1 || *size > most) {
            const std::string record = layout.data_type == 0
                                           ? "an S-record"
                                           : "an S" + std::to_string(held_by) + " record";
            PrintError("binquelm-cli: --record-size " + std::to_string(*size) + ": " + record +
                       " holds 1 to " + std::to_string(most) + " data bytes" + see);
            return false;
        }
        layout.record_bytes = static_cast<std::size_t>(*size);
    }
    return true;
}

}  // namespace binquelm::cli
