#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// Whether the forgiving Quelm hex reading takes a ":" file the strict Intel HEX reading refused:
// "--from quelm reads it, as quelm-to-bin does", or not; a stream only in a saved copy.
std::string QuelmReadingHint(const std::string& path, bool read_again);

}  // namespace binquelm::cli
