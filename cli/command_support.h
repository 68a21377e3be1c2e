#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "io/file_io.h"
#include "job/conversion_job.h"
#include "report/flash_image.h"

namespace binquelm::cli {

// "-" names standard input, as for the conversions (a file named - is ./-).
inline constexpr const char* kStandardStream = "-";

// The --as option's values (or those of --as-a, --as-b, named by name): "bin" (where allowed),
// "quelm", "dump", "ihex", "srec", "elf".
CLI::Option* AddKindOption(CLI::App& app, std::string& word, bool with_binary,
                           const std::string& name = "--as");
std::optional<ContentKind> KindFromWord(const std::string& word);

// "Quelm hex", "a hex dump", "a binary file", "Intel HEX", ...
std::string KindName(ContentKind kind);

// Parses the arguments; returns the exit status to leave with, or nullopt to go on. A usage error
// is told on one line, "binquelm-cli: WHAT (see HELP --help)", HELP being help_command or else
// the app's name. WHAT is, first, an option the app does not know, with the nearest one it has
// ("unknown option --bsae (did you mean --base?)"); then fault's text when it gives one once the
// arguments are taken (a word that is no direction, say); else CLI11's ("INPUT is required").
std::optional<int> Parse(CLI::App& app, std::vector<std::string>& arguments,
                         const std::function<std::optional<std::string>()>& fault = {},
                         const std::string& help_command = {});

// A message and the usage exit status for a path that names no file; "-" always names one.
std::optional<int> RequireFile(const std::string& path);

// How a command names the file in what it prints: "standard input" for "-".
std::string ShownName(const std::string& path);

// Opens the file, or standard input for "-", and reads its start to tell what it is.
StartedInput OpenToDescribe(const std::string& path);

// Whether the file can be read again by another command: not standard input, nor a stream.
bool CanBeReadAgain(const std::string& path, const StartedInput& input);

// Writes a line to standard error.
void PrintError(const std::string& text);

// The message for a file that cannot be read, as the conversions word it; returns the usage exit
// status.
int CannotRead(const std::string& path, const std::exception& failure);

}  // namespace binquelm::cli
