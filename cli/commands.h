#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace binquelm::cli {

// binquelm-cli's exit statuses, the same for every command.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;  // a conversion failed
inline constexpr int kExitFound = 1;    // something listed, or the files differ
inline constexpr int kExitUsage = 2;    // a usage error, or a file that cannot be read

// Runs the command the arguments name (the program's name first, all in UTF-8): check, info or
// compare by their word, a conversion by its direction; returns the exit status.
int RunCommand(std::vector<std::string> arguments);

// Each command takes its own word (the program's name for a conversion) and what follows it.
int RunConvert(std::vector<std::string>& arguments);
int RunCheck(std::vector<std::string>& arguments);
int RunInfo(std::vector<std::string>& arguments);
int RunCompare(std::vector<std::string>& arguments);
int RunMerge(std::vector<std::string>& arguments);
// to-quelm, to-bin, to-dump: the program's name first, the direction among the arguments.
// word: the direction named (to-quelm, to-bin, ...), which its messages name.
int RunTo(std::vector<std::string>& arguments, const std::string& word);
bool NamesAnyInputDirection(const std::string& word);
// "to-quelm", "to-bin", "to-dump".

// Every command word, in the order the usage lists them: the directions, the to-* directions,
// then check, info and compare. Each word is written once, in the table of its kind, so a command
// added there is listed here too.
std::vector<std::string_view> CommandWords();

// The usage error for a word that names no command: every command, and the nearest one when the
// word is near one ("binquelm-cli: unknown command 'compre' (did you mean compare?); ...").
std::string UnknownCommandMessage(const std::string& word);

}  // namespace binquelm::cli
