#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/number_text.h"
#include "formats/srecord/writer.h"
#include "image/address_image.h"
#include "job/toolchain_load.h"
#include "kinds/input_kind.h"

// What the to-* directions, check, info and compare share about the toolchains' files.
namespace binquelm::cli {

extern const char* const kToHelpFooter;

// The usage error for an address that is none, text having been given to option:
// "binquelm-cli: --base 08000000: a leading 0 without 0x is ambiguous; ...".
std::string AddressFaultText(const Address& address, std::string_view option, std::string_view text,
                             std::string_view help_command);

// The address --base (or the option named) gives (0 when it is not given), or none once the usage
// error, naming the option, is printed.
std::optional<std::uint64_t> BaseFromOption(const std::optional<std::string>& text,
                                            std::string_view help_command,
                                            std::string_view option = "--base");

// "binquelm-cli: reading FILE as Intel HEX", on standard error, when --verbose asks for the status
// texts or a person watches the terminal.
void SayKindTaken(const std::string& name, ContentKind kind, bool verbose);

// The faults on standard error, each "binquelm-cli: FILE: line N: TEXT" (warnings marked), the
// first five of each kind, then how many there are of a kind not listed whole, and the check that
// lists them (of a saved copy where the file cannot be read again).
void PrintLoadFaults(const std::string& name, const std::vector<LoadFault>& faults,
                     bool read_again);

// A range as the options write it: START..END, END not included, or START+LENGTH, each number as
// ParseAddress takes it; none once the usage error, naming option, is printed.
std::optional<ByteRange> RangeFromOption(const std::string& text, std::string_view option,
                                         std::string_view help_command);

// The length --size gives: a number of bytes, hex with 0x or decimal, or with K or M after it
// (KiB, MiB); none once the usage error is printed.
std::optional<std::uint64_t> SizeFromOption(const std::string& text);

// --srec-type and --record-size put into layout: a type of 1, 2 or 3, or 0 for the smallest that
// holds the addresses; a size of 1 up to what a record of the type holds (252 where the type is
// left open). False once the usage error, naming the option and what it takes, is printed: the
// fault is the option's, told before any input is read.
bool TakeSRecordOptions(std::optional<std::int64_t> type, std::optional<std::int64_t> size,
                        SRecordLayout& layout, std::string_view help_command);

}  // namespace binquelm::cli
