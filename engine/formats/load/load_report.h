#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "findings/fault.h"
#include "image/address_image.h"
#include "image/owned_range.h"

namespace binquelm {

// What a strict reader of a toolchain's file (Intel HEX, S-records, ELF) found: every byte the file
// stores at its own address, and the image cut from them at a base, where a byte stored at address
// A lies at offset A - base. A byte outside [base, base + 2 MiB) is kept with the others but not
// in the image, and makes the load refused by whoever asked for that image.

// Addresses first to last, both included.
using LoadedRange = ByteRange;

// An ELF section as loaded: where its bytes land in flash.
struct LoadedSection {
    std::string name;
    std::uint64_t address = 0;
    std::uint64_t size = 0;
};

struct LoadReport {
    AddressImage stored;              // every byte the file stores, at its address
    std::vector<LoadedRange> ranges;  // every address the file stores, merged, ascending
    std::uint64_t data_bytes = 0;     // distinct addresses stored
    std::uint64_t extent = 0;         // one past the highest image offset stored; 0 if none
    bool outside_image = false;       // some data lies outside [base, base + 2 MiB)
    // Intel HEX 03 (CS * 16 + IP) or 05, S7/S8/S9, the ELF entry point.
    std::optional<std::uint64_t> start_address;
    std::string start_text;              // as info shows it: "0x08000131", "CS:IP 0000:0100"
    std::optional<std::string> header;   // the S0 record's text
    std::optional<std::string> machine;  // an ELF's: "ARM, 32-bit, little-endian"
    // Intel HEX: a record the Quelm hex writer never writes was read (type 02, 03 or 05, a count
    // above 16, an extended linear address above 00FF): the file is standard Intel HEX, whose
    // addresses are absolute, not Quelm hex, whose addresses are offsets of the image.
    bool standard_intel_hex = false;
    std::vector<LoadedSection> sections;
    // The owners of the stored bytes, ranges ascending; an ELF's owners are named in owner_names
    // (owner 1 first), a text file's are its lines.
    std::vector<OwnedRange> owners;
    std::vector<std::string> owner_names;
    std::vector<LoadFault> faults;  // errors and warnings, in the order of the file

    bool HasErrors() const {
        for (const LoadFault& fault : faults)
            if (!fault.warning) return true;
        return false;
    }
};

}  // namespace binquelm
