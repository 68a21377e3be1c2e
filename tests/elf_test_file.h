#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "test_support.h"

namespace binquelm::testing {

// A small ELF file written field by field, for the reader's tests and seeds: the ELF header at
// 0, the program headers after it, the bytes put at the offsets the test chooses, then the
// section names and the section headers (with the null section first and the names' section
// last).
class ElfTestFile {
  public:
    static constexpr std::uint32_t kLoad = 1;      // PT_LOAD
    static constexpr std::uint32_t kProgBits = 1;  // SHT_PROGBITS
    static constexpr std::uint32_t kNoBits = 8;    // SHT_NOBITS
    static constexpr std::uint64_t kAlloc = 2;     // SHF_ALLOC

    ElfTestFile(bool is64, bool big_endian) : is64_(is64), big_(big_endian) {}

    std::uint16_t type = 2;     // ET_EXEC
    std::uint16_t machine = 0;  // e_machine; 0: x86-64 for 64-bit, ARM for 32-bit
    std::uint64_t entry = 0;
    bool section_headers = true;
    // e_shstrndx SHN_XINDEX, the names' section index in section 0's sh_link, as linkers write
    // it for files of very many sections.
    bool names_index_in_section_zero = false;

    void Put(std::uint64_t offset, const Bytes& bytes) { pieces_.push_back({offset, bytes}); }
    void AddSegment(std::uint64_t offset, std::uint64_t filesz, std::uint64_t vaddr,
                    std::uint64_t paddr, std::uint32_t segment_type = kLoad) {
        segments_.push_back({segment_type, offset, filesz, vaddr, paddr});
    }
    void AddSection(const std::string& name, std::uint64_t addr, std::uint64_t offset,
                    std::uint64_t size, std::uint32_t section_type = kProgBits,
                    std::uint64_t flags = kAlloc) {
        sections_.push_back({name, section_type, flags, addr, offset, size});
    }

    // Where the ELF header's fields lie, for tests that spoil one.
    std::size_t PhoffAt() const { return is64_ ? 32 : 28; }
    std::size_t ShoffAt() const { return is64_ ? 40 : 32; }
    std::size_t PhentsizeAt() const { return is64_ ? 54 : 42; }
    std::size_t ShstrndxAt() const { return is64_ ? 62 : 50; }

    Bytes Build() const;

  private:
    struct SegmentEntry {
        std::uint32_t type;
        std::uint64_t offset, filesz, vaddr, paddr;
    };
    struct SectionEntry {
        std::string name;
        std::uint32_t type;
        std::uint64_t flags, addr, offset, size;
    };
    struct Piece {
        std::uint64_t offset;
        Bytes bytes;
    };
    void Set(Bytes& file, std::size_t at, std::uint64_t value, std::size_t size) const;

    bool is64_;
    bool big_;
    std::vector<SegmentEntry> segments_;
    std::vector<SectionEntry> sections_;
    std::vector<Piece> pieces_;
};

inline void ElfTestFile::Set(Bytes& file, std::size_t at, std::uint64_t value,
                             std::size_t size) const {
    if (file.size() < at + size) file.resize(at + size);
    for (std::size_t i = 0; i < size; ++i) {
        const std::size_t to = big_ ? at + size - 1 - i : at + i;
        file[to] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

inline Bytes ElfTestFile::Build() const {
    const std::size_t header = is64_ ? 64 : 52, ph = is64_ ? 56 : 32, sh = is64_ ? 64 : 40;
    const std::size_t w = is64_ ? 8 : 4;  // an address or offset
    Bytes file(header, 0);
    const std::uint8_t ident[] = {
        0x7F, 'E', 'L', 'F', std::uint8_t(is64_ ? 2 : 1), std::uint8_t(big_ ? 2 : 1), 1};
    std::copy(std::begin(ident), std::end(ident), file.begin());
    Set(file, 16, type, 2);
    Set(file, 18, machine != 0 ? machine : (is64_ ? 62 : 40), 2);
    Set(file, 20, 1, 4);
    Set(file, 24, entry, w);
    Set(file, is64_ ? 52 : 40, header, 2);
    const std::size_t phoff = header;
    Set(file, PhoffAt(), segments_.empty() ? 0 : phoff, w);
    Set(file, PhentsizeAt(), ph, 2);
    Set(file, PhentsizeAt() + 2, segments_.size(), 2);
    for (std::size_t i = 0; i < segments_.size(); ++i) {
        const SegmentEntry& s = segments_[i];
        const std::size_t at = phoff + i * ph;
        Set(file, at, s.type, 4);
        Set(file, at + (is64_ ? 8 : 4), s.offset, w);
        Set(file, at + (is64_ ? 16 : 8), s.vaddr, w);
        Set(file, at + (is64_ ? 24 : 12), s.paddr, w);
        Set(file, at + (is64_ ? 32 : 16), s.filesz, w);
        Set(file, at + (is64_ ? 40 : 20), s.filesz, w);  // p_memsz
    }
    for (const Piece& piece : pieces_) {
        if (file.size() < piece.offset + piece.bytes.size())
            file.resize(piece.offset + piece.bytes.size());
        std::copy(piece.bytes.begin(), piece.bytes.end(), file.begin() + piece.offset);
    }
    if (!section_headers) return file;
    // The names, then the headers: null, the sections, the names' section.
    std::string names(1, '\0');
    std::vector<std::size_t> name_at;
    for (const SectionEntry& s : sections_) {
        name_at.push_back(names.size());
        names += s.name + '\0';
    }
    const std::size_t names_name = names.size();
    names += std::string(".shstrtab") + '\0';
    const std::size_t names_offset = file.size();
    file.insert(file.end(), names.begin(), names.end());
    file.resize((file.size() + 7) / 8 * 8);
    const std::size_t shoff = file.size();
    const std::size_t count = sections_.size() + 2;
    file.resize(shoff + count * sh);
    const auto section = [&](std::size_t index, std::size_t name, std::uint32_t section_type,
                             std::uint64_t flags, std::uint64_t addr, std::uint64_t offset,
                             std::uint64_t size) {
        const std::size_t at = shoff + index * sh;
        Set(file, at, name, 4);
        Set(file, at + 4, section_type, 4);
        Set(file, at + 8, flags, w);
        Set(file, at + 8 + w, addr, w);
        Set(file, at + 8 + 2 * w, offset, w);
        Set(file, at + 8 + 3 * w, size, w);
    };
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        const SectionEntry& s = sections_[i];
        section(i + 1, name_at[i], s.type, s.flags, s.addr, s.offset, s.size);
    }
    section(count - 1, names_name, 3 /* SHT_STRTAB */, 0, 0, names_offset, names.size());
    Set(file, ShoffAt(), shoff, w);
    Set(file, ShstrndxAt() - 4, sh, 2);
    Set(file, ShstrndxAt() - 2, count, 2);
    Set(file, ShstrndxAt(), count - 1, 2);
    if (names_index_in_section_zero) {
        Set(file, ShstrndxAt(), 0xFFFF, 2);
        Set(file, shoff + 8 + 4 * w, count - 1, 4);  // section 0's sh_link
    }
    return file;
}

}  // namespace binquelm::testing
