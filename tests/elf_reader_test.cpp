// The ELF reader against small ELF files written by the test: where each section lands, and a
// fault naming the field for every truncated or inconsistent table.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "elf_test_file.h"
#include "load_test_support.h"

namespace binquelm {
namespace {

using testing::Bytes;
using testing::BytesOf;
using testing::ElfTestFile;
using testing::FaultLines;
using testing::ImageBytes;
using testing::Ranges;

LoadReport Load(const Bytes& elf, std::uint64_t base = 0) {
    testing::TempDir dir;
    const std::string path = dir / "app.elf";
    testing::WriteFile(path, elf);
    NativeFile file = NativeFile::OpenInput(path);
    return ReadElf(file, base, MemoryImage());
}

std::vector<std::string> SectionLines(const LoadReport& report) {
    std::vector<std::string> lines;
    for (const LoadedSection& section : report.sections) {
        lines.push_back(section.name + " " + std::to_string(section.address) + " " +
                        std::to_string(section.size));
    }
    return lines;
}

// Firmware as a vendor's linker writes it: .data's address is in RAM, but its bytes lie in the
// flash segment, right after .text; .bss has no bytes.
ElfTestFile VendorFirmware(bool is64, bool big_endian) {
    ElfTestFile elf(is64, big_endian);
    elf.entry = 0x08000001;
    elf.Put(0x100, BytesOf({0x10, 0x11, 0x12, 0x13, 0xD0, 0xD1}));
    elf.AddSegment(0x100, 6, 0x08000000, 0x08000000);
    elf.AddSection(".text", 0x08000000, 0x100, 4);
    elf.AddSection(".data", 0x20000000, 0x104, 2);
    elf.AddSection(".bss", 0x20000002, 0x106, 16, ElfTestFile::kNoBits);
    elf.AddSection(".comment", 0, 0x100, 4, ElfTestFile::kProgBits, 0);  // not loaded
    return elf;
}

class ElfClassesAndByteOrders : public ::testing::TestWithParam<std::pair<bool, bool>> {};

TEST_P(ElfClassesAndByteOrders, DataWhoseBytesLieInTheFlashSegmentLandsInFlash) {
    const auto [is64, big_endian] = GetParam();
    const LoadReport report = Load(VendorFirmware(is64, big_endian).Build(), 0x08000000);
    EXPECT_EQ(FaultLines(report), std::vector<std::string>{});
    EXPECT_EQ(ImageBytes(0, 7), BytesOf({0x10, 0x11, 0x12, 0x13, 0xD0, 0xD1, 0xFF}));
    EXPECT_EQ(SectionLines(report),
              (std::vector<std::string>{".text 134217728 4", ".data 134217732 2"}));
    EXPECT_EQ(report.start_text, "0x08000001");
    EXPECT_EQ(report.extent, 6u);
    EXPECT_FALSE(report.outside_image);
}

INSTANTIATE_TEST_SUITE_P(Elf, ElfClassesAndByteOrders,
                         ::testing::Values(std::pair{false, true}, std::pair{false, false},
                                           std::pair{true, false}, std::pair{true, true}));

TEST(ElfReader, InitialisedDataAtItsLoadAddressNotItsRunAddress) {
    // As GNU ld links it with AT(): .data runs at 0x20000000 and is loaded at 0x1004.
    ElfTestFile elf(true, false);
    elf.Put(0x100, BytesOf({1, 2, 3, 4}));
    elf.Put(0x200, BytesOf({5, 6}));
    elf.AddSegment(0x100, 4, 0x1000, 0x1000);
    elf.AddSegment(0x200, 2, 0x20000000, 0x1004);
    elf.AddSection(".text", 0x1000, 0x100, 4);
    elf.AddSection(".data", 0x20000000, 0x200, 2);
    const LoadReport report = Load(elf.Build(), 0x1000);
    EXPECT_EQ(FaultLines(report), std::vector<std::string>{});
    EXPECT_EQ(ImageBytes(0, 7), BytesOf({1, 2, 3, 4, 5, 6, 0xFF}));
    EXPECT_EQ(Ranges(report),
              (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{0x1000, 0x1005}}));
}

TEST(ElfReader, EveryPhysicalAddressZeroMeansTheVirtualOnes) {
    ElfTestFile elf(false, false);
    elf.Put(0x100, BytesOf({7, 8}));
    elf.AddSegment(0x100, 2, 0x3000, 0);
    elf.AddSection(".text", 0x3000, 0x100, 2);
    EXPECT_FALSE(Load(elf.Build()).HasErrors());
    EXPECT_EQ(ImageBytes(0x3000, 2), BytesOf({7, 8}));
}

TEST(ElfReader, ASectionOutsideEverySegmentIsAtItsOwnAddress) {
    ElfTestFile elf(false, false);
    elf.Put(0x100, BytesOf({7, 8}));
    elf.Put(0x180, BytesOf({9}));
    elf.AddSegment(0x100, 2, 0x3000, 0x3000);
    elf.AddSection(".text", 0x3000, 0x100, 2);
    elf.AddSection(".extra", 0x5000, 0x180, 1);
    EXPECT_FALSE(Load(elf.Build()).HasErrors());
    EXPECT_EQ(ImageBytes(0x5000, 1), BytesOf({9}));
}

TEST(ElfReader, WithoutSectionHeadersTheSegmentsAreLoadedAtTheirPhysicalAddresses) {
    ElfTestFile elf(false, true);
    elf.section_headers = false;
    elf.Put(0x100, BytesOf({1, 2, 3}));
    elf.Put(0x200, BytesOf({4}));
    elf.AddSegment(0x100, 3, 0x100, 0x100);
    elf.AddSegment(0x200, 1, 0x20000000, 0x103);
    elf.AddSegment(0x200, 1, 0x20000000, 0x900, 4 /* PT_NOTE */);
    const LoadReport report = Load(elf.Build());
    EXPECT_EQ(FaultLines(report), std::vector<std::string>{});
    EXPECT_EQ(ImageBytes(0x100, 5), BytesOf({1, 2, 3, 4, 0xFF}));
    EXPECT_EQ(ImageBytes(0x900, 1), BytesOf({0xFF}));
    EXPECT_EQ(SectionLines(report),
              (std::vector<std::string>{"program header 0 256 3", "program header 1 259 1"}));
}

TEST(ElfReader, SectionsThatStoreDifferentValuesAtOneAddressAreNamed) {
    ElfTestFile elf(false, false);
    elf.Put(0x100, BytesOf({1, 2}));
    elf.Put(0x180, BytesOf({2, 3}));
    elf.AddSection(".a", 0x10, 0x100, 2);
    elf.AddSection(".b", 0x11, 0x180, 2);
    // 0x11 holds 2 in both; 0x12 only in .b.
    EXPECT_EQ(FaultLines(Load(elf.Build())), std::vector<std::string>{});
    elf.Put(0x180, BytesOf({9, 3}));
    EXPECT_EQ(
        FaultLines(Load(elf.Build())),
        std::vector<std::string>{"section .b stores 09 at 0x00000011, where section .a stored 02"});
}

TEST(ElfReader, TheSectionNamesIndexKeptInSectionZeroIsFollowed) {
    for (const bool is64 : {false, true}) {
        ElfTestFile elf = VendorFirmware(is64, false);
        elf.names_index_in_section_zero = true;
        const LoadReport report = Load(elf.Build());
        EXPECT_EQ(FaultLines(report), std::vector<std::string>{}) << is64;
        ASSERT_FALSE(report.sections.empty());
        EXPECT_EQ(report.sections.front().name, ".text") << is64;
    }
}

TEST(ElfReader, NamesTheMachineAndWarnsOfAProgramForAnOperatingSystem) {
    const struct {
        bool is64, big_endian;
        std::uint16_t machine;
        std::string says;
    } cases[] = {
        {false, false, 40, "ARM, 32-bit, little-endian"},
        {false, false, 243, "RISC-V, 32-bit, little-endian"},
        {true, false, 62, "x86-64, 64-bit, little-endian"},
        {false, true, 8, "MIPS, 32-bit, big-endian"},
        {false, false, 4242, "machine 4242, 32-bit, little-endian"},
    };
    for (const auto& c : cases) {
        ElfTestFile elf = VendorFirmware(c.is64, c.big_endian);
        elf.machine = c.machine;
        EXPECT_EQ(Load(elf.Build()).machine, c.says);
    }
    // A program with an interpreter or dynamic linking is no firmware image: it still loads, with
    // a warning.
    for (const std::uint32_t segment : {2u, 3u}) {
        ElfTestFile elf = VendorFirmware(true, false);
        elf.AddSegment(0x100, 1, 0x400000, 0x400000, segment);
        const LoadReport report = Load(elf.Build());
        EXPECT_FALSE(report.HasErrors());
        EXPECT_EQ(FaultLines(report),
                  std::vector<std::string>{
                      "warning: a program for an operating system (it names a dynamic loader or "
                      "shared libraries), not a firmware image: its image is what the loader "
                      "would map, not what a flash holds"});
    }
}

struct FaultCase {
    const char* name;
    std::function<Bytes()> file;
    std::string fault;
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

// The vendor firmware with bytes at one offset changed.
Bytes Spoiled(std::size_t at, const Bytes& bytes, bool is64 = false) {
    Bytes file = VendorFirmware(is64, false).Build();
    std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(at));
    return file;
}

class ElfFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(ElfFaults, NameTheField) {
    const LoadReport report = Load(GetParam().file());
    EXPECT_EQ(FaultLines(report), std::vector<std::string>{GetParam().fault});
    EXPECT_TRUE(report.HasErrors());
}

INSTANTIATE_TEST_SUITE_P(
    Tables, ElfFaults,
    ::testing::Values(
        FaultCase{"NotElf",
                  [] {
                      return BytesOf({0x7F, 'E', 'L', 'G'});
                  },
                  "e_ident: not an ELF file (it does not start with 7F 45 4C 46)"},
        FaultCase{"Empty", [] { return Bytes{}; },
                  "e_ident: not an ELF file (it does not start with 7F 45 4C 46)"},
        FaultCase{"IdentificationCutShort",
                  [] {
                      return BytesOf({0x7F, 'E', 'L', 'F', 1, 1, 1, 0, 0, 0});
                  },
                  "e_ident is cut short: it needs 16 bytes, the file has 10"},
        FaultCase{"BadClass", [] { return Spoiled(4, {3}); },
                  "e_ident[EI_CLASS] is 3; it must be 1 (32-bit) or 2 (64-bit)"},
        FaultCase{"BadByteOrder", [] { return Spoiled(5, {0}); },
                  "e_ident[EI_DATA] is 0; it must be 1 (little-endian) or 2 (big-endian)"},
        FaultCase{"HeaderCutShort",
                  [] {
                      Bytes file = VendorFirmware(true, false).Build();
                      file.resize(40);
                      return file;
                  },
                  "the ELF header is cut short: it needs 64 bytes, the file has 40"},
        FaultCase{"ProgramHeadersPastTheEnd",
                  [] {
                      return Spoiled(28, {0x00, 0xFF, 0, 0});
                  },
                  "e_phoff 0xFF00 with e_phnum 1 entries of 32 bytes runs past the end of the "
                  "file (544 bytes)"},
        FaultCase{"ProgramHeaderEntriesTooSmall",
                  [] {
                      return Spoiled(42, {16, 0});
                  },
                  "e_phentsize is 16; an entry needs 32 bytes"},
        FaultCase{"SegmentPastTheEnd",
                  [] {
                      return Spoiled(52 + 16, {0, 0, 1, 0});
                  },
                  "program header 0: p_offset 0x100 + p_filesz 0x10000 runs past the end of the "
                  "file (544 bytes)"},
        FaultCase{"SectionHeadersPastTheEnd",
                  [] {
                      return Spoiled(32, {0, 0, 1, 0});
                  },
                  "e_shoff 0x10000 with e_shnum 6 entries of 40 bytes runs past the end of the "
                  "file (544 bytes)"},
        FaultCase{"SectionNamesIndexOutOfRange",
                  [] {
                      return Spoiled(50, {9, 0});
                  },
                  "e_shstrndx 9 names no section (e_shnum 6)"},
        FaultCase{"SectionPastTheEnd",
                  [] {
                      return Spoiled(0x130 + 2 * 40 + 20, {0, 0, 1, 0});
                  },
                  "section .data: sh_offset 0x104 + sh_size 0x10000 runs past the end of the "
                  "file (544 bytes)"},
        FaultCase{"SectionNameOutsideTheNames",
                  [] {
                      return Spoiled(0x130 + 40, {0xFF, 0, 0, 0});
                  },
                  "section header 1: sh_name 0xFF lies outside the section names (37 bytes)"},
        FaultCase{"SectionNameJustPastTheNames",
                  [] {
                      return Spoiled(0x130 + 40, {37, 0, 0, 0});
                  },
                  "section header 1: sh_name 0x25 lies outside the section names (37 bytes)"},
        FaultCase{"ObjectFile",
                  [] {
                      ElfTestFile elf = VendorFirmware(false, false);
                      elf.type = 1;
                      return elf.Build();
                  },
                  "nothing to load: an object file (e_type ET_REL), not linked"},
        FaultCase{"NothingWithBytes",
                  [] {
                      ElfTestFile elf(false, false);
                      elf.AddSection(".bss", 0x20000000, 0x100, 16, ElfTestFile::kNoBits);
                      return elf.Build();
                  },
                  "nothing to load: no section or segment has bytes in the file"}));

}  // namespace
}  // namespace binquelm
