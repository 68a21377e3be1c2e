#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "io/file_io.h"
#include "job/input_kind.h"

namespace binquelm {

// What the strict read of an Intel HEX, S-record or ELF file gave, in the terms its users need:
// the commands show it, the to-* directions convert the image it leaves in MemoryImage().

// One fault or warning; line 0 for one about the file as a whole (every ELF fault).
struct LoadNote {
    std::uint64_t line = 0;
    std::string kind;  // groups notes of one sort, for check's first five of each
    std::string text;
    bool warning = false;

    // "line 12: TEXT", or TEXT alone for line 0.
    std::string Framed() const;
};

struct ToolchainLoad {
    // Every address the file stores, first to last, merged and ascending, before any base.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges;
    std::uint64_t data_bytes = 0;
    // How many leading image bytes to-bin writes: the extent padded to 512 KiB, 1 MiB or 2 MiB.
    std::size_t output_length = 0;
    std::string start_text;             // the start address or ELF entry point; empty if none
    std::optional<std::string> header;  // S0
    struct Section {
        std::string name;
        std::uint64_t address = 0;
        std::uint64_t size = 0;
    };
    std::vector<Section> sections;  // ELF: what is loaded where
    std::vector<LoadNote> notes;    // in the order of the file
    // Why some data was not placed in the image, with the --base that fits; empty if all was.
    std::string outside_image;

    bool HasErrors() const;
};

// Reads the whole input with the strict reader of kind (Intel HEX, S-records or ELF), laying its
// bytes at address - base into MemoryImage(). An ELF is read at the offsets its tables give, so
// a stream is refused (ConversionError) before anything is read past its start.
ToolchainLoad LoadToolchainFile(StartedInput input, ContentKind kind, std::uint64_t base);

// The first fault framed with its line, and how many more there are: "line 2: TEXT (and 1 more
// fault)".
std::string FirstFaultSummary(const std::vector<LoadNote>& notes);

// The refusal of an ELF on a stream, the same wherever it is asked for.
std::string ElfOnStreamText();

}  // namespace binquelm
