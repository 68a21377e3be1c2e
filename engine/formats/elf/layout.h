#pragma once

#include <cstddef>
#include <cstdint>

namespace binquelm::elf {

// The three ELF tables this program reads, field by field, for both classes. Every field is an
// unsigned number in the file's byte order (EI_DATA).
//
//   offset 0        e_ident: 7F 'E' 'L' 'F', class, data (byte order), version, ...
//   ELF header      e_type, e_entry, where the two tables lie (e_phoff, e_shoff), how big
//                   their entries are and how many (e_phentsize/e_phnum, e_shentsize/e_shnum),
//                   and which section holds the section names (e_shstrndx)
//   program headers one a segment: p_type (PT_LOAD: loaded), p_offset/p_filesz (its bytes in
//                   the file), p_vaddr (where it runs), p_paddr (where it is loaded)
//   section headers one a section: sh_name (into the names' section), sh_type, sh_flags,
//                   sh_addr (where it runs), sh_offset/sh_size (its bytes in the file)

struct Field {
    std::size_t offset;
    std::size_t size;  // 2, 4 or 8 bytes
    const char* name;
};

inline constexpr std::uint8_t kMagic[4] = {0x7F, 'E', 'L', 'F'};
inline constexpr std::size_t kIdentSize = 16;
inline constexpr std::size_t kClassAt = 4;  // EI_CLASS
inline constexpr std::size_t kDataAt = 5;   // EI_DATA
inline constexpr std::uint8_t kClass32 = 1;
inline constexpr std::uint8_t kClass64 = 2;
inline constexpr std::uint8_t kLittleEndian = 1;
inline constexpr std::uint8_t kBigEndian = 2;

inline constexpr std::uint16_t kTypeRelocatable = 1;  // ET_REL: an object file, not linked
inline constexpr std::uint32_t kLoadSegment = 1;      // PT_LOAD
// A program for an operating system: linked against shared libraries, started by a loader.
inline constexpr std::uint32_t kDynamicSegment = 2;      // PT_DYNAMIC
inline constexpr std::uint32_t kInterpreterSegment = 3;  // PT_INTERP
inline constexpr std::uint32_t kNullSection = 0;         // SHT_NULL
inline constexpr std::uint32_t kNoBitsSection = 8;       // SHT_NOBITS: .bss, no bytes in the file
inline constexpr std::uint64_t kAllocFlag = 0x2;         // SHF_ALLOC: occupies memory on the target
// e_shnum 0 with section headers present, e_shstrndx SHN_XINDEX, e_phnum PN_XNUM: the real
// number is in section header 0 (sh_size, sh_link, sh_info).
inline constexpr std::uint16_t kIndexInSectionZero = 0xFFFF;

// e_machine, as info names it; others by their number.
struct Machine {
    std::uint16_t number;
    const char* name;
};
inline constexpr Machine kMachines[] = {
    {2, "SPARC"},    {3, "x86"},       {8, "MIPS"},     {20, "PowerPC"},    {21, "PowerPC64"},
    {40, "ARM"},     {42, "SuperH"},   {62, "x86-64"},  {83, "AVR"},        {94, "Xtensa"},
    {105, "MSP430"}, {183, "AArch64"}, {243, "RISC-V"}, {258, "LoongArch"},
};

struct Layout {
    std::size_t header_size;
    Field e_type, e_machine, e_entry, e_phoff, e_shoff, e_phentsize, e_phnum, e_shentsize, e_shnum,
        e_shstrndx;
    std::size_t program_header_size;
    Field p_type, p_offset, p_vaddr, p_paddr, p_filesz;
    std::size_t section_header_size;
    Field sh_name, sh_type, sh_flags, sh_addr, sh_offset, sh_size, sh_link, sh_info;
};

inline constexpr Layout kElf32 = {
    52,
    {16, 2, "e_type"},
    {18, 2, "e_machine"},
    {24, 4, "e_entry"},
    {28, 4, "e_phoff"},
    {32, 4, "e_shoff"},
    {42, 2, "e_phentsize"},
    {44, 2, "e_phnum"},
    {46, 2, "e_shentsize"},
    {48, 2, "e_shnum"},
    {50, 2, "e_shstrndx"},
    32,
    {0, 4, "p_type"},
    {4, 4, "p_offset"},
    {8, 4, "p_vaddr"},
    {12, 4, "p_paddr"},
    {16, 4, "p_filesz"},
    40,
    {0, 4, "sh_name"},
    {4, 4, "sh_type"},
    {8, 4, "sh_flags"},
    {12, 4, "sh_addr"},
    {16, 4, "sh_offset"},
    {20, 4, "sh_size"},
    {24, 4, "sh_link"},
    {28, 4, "sh_info"},
};

inline constexpr Layout kElf64 = {
    64,
    {16, 2, "e_type"},
    {18, 2, "e_machine"},
    {24, 8, "e_entry"},
    {32, 8, "e_phoff"},
    {40, 8, "e_shoff"},
    {54, 2, "e_phentsize"},
    {56, 2, "e_phnum"},
    {58, 2, "e_shentsize"},
    {60, 2, "e_shnum"},
    {62, 2, "e_shstrndx"},
    56,
    {0, 4, "p_type"},
    {8, 8, "p_offset"},
    {16, 8, "p_vaddr"},
    {24, 8, "p_paddr"},
    {32, 8, "p_filesz"},
    64,
    {0, 4, "sh_name"},
    {4, 4, "sh_type"},
    {8, 8, "sh_flags"},
    {16, 8, "sh_addr"},
    {24, 8, "sh_offset"},
    {32, 8, "sh_size"},
    {40, 4, "sh_link"},
    {44, 4, "sh_info"},
};

}  // namespace binquelm::elf
