#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace binquelm {

// What a strict reader of a toolchain's file (Intel HEX, S-records, ELF) found, beside the bytes
// it laid into the image. These readers place a byte stored at address A at image offset
// A - base; a byte outside [base, base + 2 MiB) is counted in `ranges` but stored nowhere, and
// makes the load refused by whoever asked for it.

// Addresses first to last, both included.
struct LoadedRange {
    std::uint64_t first = 0;
    std::uint64_t last = 0;
};

// One fault of the file. `line` is the text line (1-based), or 0 for an ELF, whose faults name
// the field instead. `text` is the whole sentence after "FILE: line N: " (or "FILE: "), e.g.
// "the checksum is 3C; the right one is 3D". `kind` groups faults of the same sort for check's
// "first five of each kind".
struct LoadFault {
    std::uint64_t line = 0;
    std::string kind;
    std::string text;
    bool warning = false;  // reported, but the file still converts

    // "line 12: TEXT", or TEXT alone for line 0.
    std::string Framed() const {
        return line == 0 ? text : "line " + std::to_string(line) + ": " + text;
    }
};

// An ELF section as loaded: where its bytes land in flash.
struct LoadedSection {
    std::string name;
    std::uint64_t address = 0;
    std::uint64_t size = 0;
};

struct LoadReport {
    std::vector<LoadedRange> ranges;  // every address the file stores, merged, ascending
    std::uint64_t data_bytes = 0;     // distinct addresses stored
    std::uint64_t extent = 0;         // one past the highest image offset stored; 0 if none
    bool outside_image = false;       // some data lies outside [base, base + 2 MiB)
    // Intel HEX 03 (CS * 16 + IP) or 05, S7/S8/S9, the ELF entry point.
    std::optional<std::uint64_t> start_address;
    std::string start_text;             // as info shows it: "0x08000131", "CS:IP 0000:0100"
    std::optional<std::string> header;  // the S0 record's text
    std::vector<LoadedSection> sections;
    std::vector<LoadFault> faults;  // errors and warnings, in the order of the file

    bool HasErrors() const {
        for (const LoadFault& fault : faults)
            if (!fault.warning) return true;
        return false;
    }
};

}  // namespace binquelm
