#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/expected.h"
#include "job/merge_plan.h"

namespace binquelm {

// A recipe: a TOML file naming everything a merge command line names, kept beside the firmware
// it builds.
//
//   base = 0x08000000                      the address of the image's offset 0 (default 0)
//   to = "quelm"                           quelm | bin | dump | srec (default quelm)
//   output = "factory.hex"                 "-" is standard output
//   overlap = "error"                      error | same | later | earlier (default error)
//   start = 0x08000199                     the start address (default: the inputs')
//   crop = ["0x08000000..0x08020000"]      keep only what lies inside these
//   exclude = ["0x0801F000+0x800"]         drop what lies inside these
//   keep_segment_ff = false                Quelm hex: keep 0xFF bytes ending a 64 KiB block
//   omit_line_ff = false                   Quelm hex: leave out 0xFF bytes ending a line
//   srec_type = 3                          S-records: 1, 2 or 3; 0 or none: the smallest
//   record_size = 32                       S-records: data bytes a record (default 16)
//
//   [[input]]                              once for each input, in the order they are laid
//   file = "config.bin"
//   at = 0x0801F000                        where its offset 0 goes (a binary file, dump, Quelm hex)
//   kind = "bin"                           bin | dump | quelm | ihex | srec | elf (default: seen)
//   shift = -4096                          added to its addresses; "-0x1000" as a string too,
//                                          since TOML writes no negative hexadecimal number
//   range = "0x0801F000..0x08020000"       only its bytes inside are kept
//
//   [fill]                                 at most once
//   byte = 0xFF                            (default 0xFF)
//   range = "0x08000000..0x08020000"       (default: the lowest data byte to the highest)
//
//   [[crc]]                                once for each CRC or checksum written
//   algorithm = "CRC-32/ISO-HDLC"
//   range = "0x08000000..0x0801FFFC"
//   at = 0x0801FFFC
//   order = "le"                           le | be (default le)
//
// Numbers are TOML integers; ranges are strings, START..END (END not included) or START+LENGTH,
// as on the command line. Relative paths are read from the recipe's folder; a Windows path is
// best written in single quotes ('C:\fw\boot.hex'), where a backslash begins no escape, and a
// name holding a control character (what "C:\fw\boot.hex" in double quotes gives) is refused.
// Beyond the keys of the first recipes (base, to, output, overlap, input's file and at, fill,
// crc) come the command line's other options under plain names; added to what the command line
// says: a shift written as a string, and [fill] without its byte.

// What is wrong with a recipe, and the line it is on; line 0 is the recipe as a whole. The text
// names the key and what is wrong, not the recipe: the caller names that.
struct RecipeError {
    std::uint64_t line = 0;
    std::string text;
};

// Whether an input file the recipe names is there: empty when it is, otherwise why not, in a few
// words ("no such file", "a directory"). By default the file system is asked.
using InputFileProblem = std::function<std::string(const std::string& path)>;

// Reads a recipe: a TOML file (UTF-8) naming everything a merge command line names. Paths in it
// are relative to the recipe's folder. Every fault is an error naming the recipe's line; where a
// recipe has several, the first line's.
Expected<MergePlan, RecipeError> ReadRecipe(const std::string& path);

// The recipe's text, its paths read from folder ("" for the current folder). problem, when
// given, stands in for the file system in telling whether the inputs are there.
Expected<MergePlan, RecipeError> ParseRecipe(std::string_view text, const std::string& folder,
                                             const InputFileProblem& problem = {});

}  // namespace binquelm
