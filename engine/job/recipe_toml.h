#pragma once

// toml++ as every file of the engine that reads TOML includes it, with the same settings, as
// toml++ requires. Its headers only, nothing linked, so that the Windows build takes the same
// headers: the parser is compiled once, in recipe_toml.cpp (TOML_IMPLEMENTATION), and a file
// including this compiles in about a second rather than five. Without exceptions: a parse_result
// carries the error. Without the writers of TOML, JSON and YAML, which reading never needs.
#define TOML_HEADER_ONLY 0
#define TOML_EXCEPTIONS 0
#define TOML_ENABLE_FORMATTERS 0
#define TOML_ENABLE_WINDOWS_COMPAT 0
#include <toml++/toml.h>

#include <string_view>

namespace binquelm {

// toml::parse, given the text in ASCII only, which toml++ 3.3.0 reads safely; a character beyond
// ASCII where TOML takes none is refused with a parse_error of its own, unless toml++ finds a
// fault on an earlier line (recipe_toml_guard.cpp says why and how).
toml::parse_result ParseTomlSafely(std::string_view text);

}  // namespace binquelm
