#pragma once

#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <vector>

#include "flash_image.h"

namespace binquelm::cli {

// The --as option's values: "bin" (where allowed), "quelm", "dump".
CLI::Option* AddKindOption(CLI::App& app, std::string& word, bool with_binary);
std::optional<ImageKind> KindFromWord(const std::string& word);

// "Quelm hex", "a hex dump", "a binary file".
std::string KindName(ImageKind kind);

// Parses the arguments; returns the exit status to leave with, or nullopt to go on.
std::optional<int> Parse(CLI::App& app, std::vector<std::string>& arguments);

// A message and the usage exit status for a path that names no file.
std::optional<int> RequireFile(const std::string& path);

// Writes a line to standard error.
void PrintError(const std::string& text);

// The message for a file that cannot be read; returns the usage exit status.
int CannotRead(const std::string& path, const std::exception& failure);

}  // namespace binquelm::cli
