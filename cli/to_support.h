#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "image/address_image.h"
#include "job/input_kind.h"
#include "job/toolchain_load.h"

// What the to-* directions, check, info and compare share about the toolchains' files.
namespace binquelm::cli {

extern const char* const kToHelpFooter;

// An address as --base takes it: hex with 0x, or decimal; none for anything else.
std::optional<std::uint64_t> ParseAddress(const std::string& text);

// The address --base gives (0 for an empty text), or none once the usage error is printed.
std::optional<std::uint64_t> BaseFromOption(const std::string& text, std::string_view help_command);

// "binquelm-cli: reading FILE as Intel HEX", on standard error, when --verbose asks for the status
// texts or a person watches the terminal.
void SayKindTaken(const std::string& name, ContentKind kind, bool verbose);

// The faults on standard error, each "binquelm-cli: FILE: line N: TEXT" (warnings marked), the
// first five of each kind, then how many more there are.
void PrintLoadFaults(const std::string& name, const std::vector<LoadFault>& faults);

// A range as the options write it: START..END, END not included, or START+LENGTH, each number as
// ParseAddress takes it; none once the usage error, naming option, is printed.
std::optional<ByteRange> RangeFromOption(const std::string& text, std::string_view option,
                                         std::string_view help_command);

// "0x08000000 to 0x0801FFFF": both ends included, so that nobody has to remember which end
// an option leaves out.
std::string RangeText(const ByteRange& range);

// The length --size gives: a number of bytes, hex with 0x or decimal, or with K or M after it
// (KiB, MiB); none once the usage error is printed.
std::optional<std::uint64_t> SizeFromOption(const std::string& text);

}  // namespace binquelm::cli
