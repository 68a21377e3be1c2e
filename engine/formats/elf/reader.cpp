// ELF, 32- and 64-bit, either byte order: the loaded sections placed where they are loaded into
// flash, read from the three tables with every offset, size and count checked against the file.

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "base/hex_text.h"
#include "formats/elf/layout.h"
#include "formats/load/image_loader.h"
#include "formats/load/readers.h"

namespace binquelm {

namespace {

using namespace elf;

// A fault after which the file cannot be read on.
struct Refusal {
    std::string text;
};

// A section known by its number only: "#3".
std::string Numbered(std::uint64_t index) {
    std::string name = "#";
    name.append(std::to_string(index));
    return name;
}

struct Segment {
    std::uint64_t offset, filesz, vaddr, paddr;
};

class ElfReader {
  public:
    explicit ElfReader(NativeFile& file)
        : file_(file), loader_(report_, [this](std::uint64_t owner) { return OwnerName(owner); }) {}

    LoadReport Read(std::uint64_t base, std::span<std::uint8_t, kMemoryImageSize> image) {
        try {
            ReadAll();
        } catch (const Refusal& refusal) {
            Fault(refusal.text);
        }
        const std::uint64_t owners =
            by_segments_ ? (segment_numbers_.empty() ? 0 : segment_numbers_.back() + 1)
                         : names_.size();
        for (std::uint64_t owner = 1; owner <= owners; ++owner)
            report_.owner_names.push_back(OwnerName(owner));
        loader_.Finish(base, image);
        return std::move(report_);
    }

  private:
    void Fault(std::string text) { loader_.AddFault({0, FaultKind::kElf, std::move(text), false}); }

    std::string OwnerName(std::uint64_t owner) const {
        if (by_segments_) return "program header " + std::to_string(owner - 1);
        return "section " + names_[owner - 1];
    }

    // Reads size bytes at offset, which must lie inside the file; what says what they are.
    void ReadBytes(std::uint64_t offset, std::uint8_t* data, std::size_t size,
                   const std::string& what) {
        if (offset > size_ || size > size_ - offset) {
            throw Refusal{what + " at " + HexText(offset, 1) + " (" + std::to_string(size) +
                          " bytes) runs past the end of the file (" + std::to_string(size_) +
                          " bytes)"};
        }
        if (file_.ReadAt(offset, data, size) != size) {
            throw Refusal{"the file ended at a read of " + what + " at " + HexText(offset, 1)};
        }
    }

    std::uint64_t Value(const std::uint8_t* entry, const Field& field) const {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < field.size; ++i) {
            const std::size_t at = big_endian_ ? i : field.size - 1 - i;
            value = value << 8 | entry[field.offset + at];
        }
        return value;
    }

    void ReadAll() {
        const auto size = file_.Size();
        if (!size) throw Refusal{ElfOnStreamText()};
        size_ = *size;
        std::array<std::uint8_t, 64> header{};
        const auto head = static_cast<std::size_t>(std::min<std::uint64_t>(size_, kIdentSize));
        ReadBytes(0, header.data(), head, "e_ident");
        if (head < std::size(kMagic) ||
            !std::equal(std::begin(kMagic), std::end(kMagic), header.begin())) {
            throw Refusal{"e_ident: not an ELF file (it does not start with 7F 45 4C 46)"};
        }
        if (size_ < kIdentSize) {
            throw Refusal{"e_ident is cut short: it needs " + std::to_string(kIdentSize) +
                          " bytes, the file has " + std::to_string(size_)};
        }
        const std::uint8_t elf_class = header[kClassAt], data = header[kDataAt];
        if (elf_class != kClass32 && elf_class != kClass64) {
            throw Refusal{"e_ident[EI_CLASS] is " + std::to_string(elf_class) +
                          "; it must be 1 (32-bit) or 2 (64-bit)"};
        }
        if (data != kLittleEndian && data != kBigEndian) {
            throw Refusal{"e_ident[EI_DATA] is " + std::to_string(data) +
                          "; it must be 1 (little-endian) or 2 (big-endian)"};
        }
        layout_ = elf_class == kClass32 ? &kElf32 : &kElf64;
        big_endian_ = data == kBigEndian;
        if (size_ < layout_->header_size) {
            throw Refusal{"the ELF header is cut short: it needs " +
                          std::to_string(layout_->header_size) + " bytes, the file has " +
                          std::to_string(size_)};
        }
        ReadBytes(0, header.data(), layout_->header_size, "the ELF header");
        const Layout& l = *layout_;
        type_ = Value(header.data(), l.e_type);
        report_.machine = MachineText(Value(header.data(), l.e_machine), elf_class, data);
        report_.start_address = Value(header.data(), l.e_entry);
        report_.start_text = AddressText(*report_.start_address);

        if (type_ == kTypeRelocatable) {
            throw Refusal{"nothing to load: an object file (e_type ET_REL), not linked"};
        }
        ReadSegments(header.data());
        ReadSections(header.data());
        if (loaded_ == 0 && report_.faults.empty()) {
            throw Refusal{"nothing to load: no section or segment has bytes in the file"};
        }
    }

    // The table at e_phoff or e_shoff: its entries must be at least entry_size and lie in the
    // file.
    void CheckTable(std::uint64_t offset, std::uint64_t count, std::uint64_t entry_size,
                    std::size_t needed, const Field& offset_field, const Field& count_field,
                    const Field& size_field) {
        if (entry_size < needed) {
            throw Refusal{std::string(size_field.name) + " is " + std::to_string(entry_size) +
                          "; an entry needs " + std::to_string(needed) + " bytes"};
        }
        if (offset > size_ || count > (size_ - offset) / entry_size) {
            throw Refusal{std::string(offset_field.name) + " " + HexText(offset, 1) + " with " +
                          count_field.name + " " + std::to_string(count) + " entries of " +
                          std::to_string(entry_size) + " bytes runs past the end of the file (" +
                          std::to_string(size_) + " bytes)"};
        }
    }

    void ReadSegments(const std::uint8_t* header) {
        const Layout& l = *layout_;
        const std::uint64_t offset = Value(header, l.e_phoff);
        std::uint64_t count = Value(header, l.e_phnum);
        const std::uint64_t entry_size = Value(header, l.e_phentsize);
        if (count == kIndexInSectionZero) count = SectionZero(header, l.sh_info);
        if (count == 0) return;
        CheckTable(offset, count, entry_size, l.program_header_size, l.e_phoff, l.e_phnum,
                   l.e_phentsize);
        bool every_paddr_zero = true;
        std::array<std::uint8_t, 64> entry{};
        for (std::uint64_t i = 0; i < count; ++i) {
            const std::string what = "program header " + std::to_string(i);
            ReadBytes(offset + i * entry_size, entry.data(), l.program_header_size, what);
            const Segment segment{Value(entry.data(), l.p_offset), Value(entry.data(), l.p_filesz),
                                  Value(entry.data(), l.p_vaddr), Value(entry.data(), l.p_paddr)};
            if (segment.paddr != 0) every_paddr_zero = false;
            const std::uint64_t type = Value(entry.data(), l.p_type);
            if (type == kInterpreterSegment || type == kDynamicSegment) ForAnOperatingSystem();
            if (type != kLoadSegment) continue;
            if (segment.offset > size_ || segment.filesz > size_ - segment.offset) {
                Fault(what + ": p_offset " + HexText(segment.offset, 1) + " + p_filesz " +
                      HexText(segment.filesz, 1) + " runs past the end of the file (" +
                      std::to_string(size_) + " bytes)");
                continue;
            }
            if (segments_.size() == kMostLoaded) throw TooMany("segments");
            segments_.push_back(segment);
            segment_numbers_.push_back(i);
        }
        // Linkers that leave every p_paddr 0 load each segment where it runs.
        if (every_paddr_zero)
            for (Segment& segment : segments_)
                segment.paddr = segment.vaddr;
    }

    // Said once: the image of such a program is what a loader maps, not what a flash holds.
    void ForAnOperatingSystem() {
        if (for_an_operating_system_) return;
        for_an_operating_system_ = true;
        loader_.AddFault({0, FaultKind::kNotFirmware,
                          "a program for an operating system (it names a dynamic loader or "
                          "shared libraries), not a firmware image: its image is what the "
                          "loader would map, not what a flash holds",
                          true});
    }

    static std::string MachineText(std::uint64_t machine, std::uint8_t elf_class,
                                   std::uint8_t data) {
        std::string name = "machine " + std::to_string(machine);
        for (const Machine& known : kMachines)
            if (known.number == machine) name = known.name;
        return name + (elf_class == kClass32 ? ", 32-bit" : ", 64-bit") +
               (data == kBigEndian ? ", big-endian" : ", little-endian");
    }

    // A number too big for the ELF header, kept in section header 0.
    std::uint64_t SectionZero(const std::uint8_t* header, const Field& field) {
        const Layout& l = *layout_;
        const std::uint64_t offset = Value(header, l.e_shoff);
        if (offset == 0)
            throw Refusal{std::string(field.name) + " of section 0 is needed, but e_shoff is 0"};
        std::array<std::uint8_t, 64> entry{};
        ReadBytes(offset, entry.data(), l.section_header_size, "section header 0");
        return Value(entry.data(), field);
    }

    void ReadSections(const std::uint8_t* header) {
        const Layout& l = *layout_;
        const std::uint64_t offset = Value(header, l.e_shoff);
        std::uint64_t count = Value(header, l.e_shnum);
        const std::uint64_t entry_size = Value(header, l.e_shentsize);
        if (offset != 0 && count == 0) count = SectionZero(header, l.sh_size);
        if (offset == 0 || count == 0) return LoadSegments();
        CheckTable(offset, count, entry_size, l.section_header_size, l.e_shoff, l.e_shnum,
                   l.e_shentsize);
        std::uint64_t names_index = Value(header, l.e_shstrndx);
        if (names_index == kIndexInSectionZero) names_index = SectionZero(header, l.sh_link);
        if (names_index >= count) {
            throw Refusal{"e_shstrndx " + std::to_string(names_index) +
                          " names no section (e_shnum " + std::to_string(count) + ")"};
        }
        std::array<std::uint8_t, 64> entry{};
        ReadBytes(offset + names_index * entry_size, entry.data(), l.section_header_size,
                  "section header " + std::to_string(names_index));
        names_offset_ = Value(entry.data(), l.sh_offset);
        names_size_ = Value(entry.data(), l.sh_size);
        if (names_offset_ > size_ || names_size_ > size_ - names_offset_) {
            throw Refusal{"the section names (section " + std::to_string(names_index) +
                          "): sh_offset " + HexText(names_offset_, 1) + " + sh_size " +
                          HexText(names_size_, 1) + " runs past the end of the file (" +
                          std::to_string(size_) + " bytes)"};
        }
        for (std::uint64_t i = 0; i < count; ++i) {
            ReadBytes(offset + i * entry_size, entry.data(), l.section_header_size,
                      "section header " + std::to_string(i));
            const std::uint64_t type = Value(entry.data(), l.sh_type);
            const std::uint64_t section_size = Value(entry.data(), l.sh_size);
            if (type == kNullSection || type == kNoBitsSection ||
                (Value(entry.data(), l.sh_flags) & kAllocFlag) == 0 || section_size == 0) {
                continue;
            }
            const std::string name = SectionName(i, Value(entry.data(), l.sh_name));
            const std::uint64_t at = Value(entry.data(), l.sh_offset);
            if (at > size_ || section_size > size_ - at) {
                Fault("section " + name + ": sh_offset " + HexText(at, 1) + " + sh_size " +
                      HexText(section_size, 1) + " runs past the end of the file (" +
                      std::to_string(size_) + " bytes)");
                continue;
            }
            // Where the section's bytes lie in a loaded segment, they are loaded with it.
            std::uint64_t address = Value(entry.data(), l.sh_addr);
            for (const Segment& segment : segments_) {
                if (at >= segment.offset && at - segment.offset <= segment.filesz &&
                    section_size <= segment.filesz - (at - segment.offset)) {
                    address = segment.paddr + (at - segment.offset);
                    break;
                }
            }
            if (names_.size() == kMostLoaded) throw TooMany("sections");
            names_.push_back(name);
            report_.sections.push_back({name, address, section_size});
            LoadBytes(at, section_size, address, names_.size(), "section " + name);
        }
    }

    std::string SectionName(std::uint64_t index, std::uint64_t name_at) {
        std::string name;
        if (name_at >= names_size_) {
            Fault("section header " + std::to_string(index) + ": sh_name " + HexText(name_at, 1) +
                  " lies outside the section names (" + std::to_string(names_size_) + " bytes)");
            return Numbered(index);
        }
        // Names are short; one past 255 characters is cut.
        std::array<char, 256> buffer{};
        const auto room =
            static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), names_size_ - name_at));
        ReadBytes(names_offset_ + name_at, reinterpret_cast<std::uint8_t*>(buffer.data()), room,
                  "a section name");
        name.assign(buffer.data(), std::find(buffer.data(), buffer.data() + room, '\0'));
        return name.empty() ? Numbered(index) : name;
    }

    // Without section headers, each loaded segment's file bytes are placed where it is loaded.
    void LoadSegments() {
        by_segments_ = true;
        for (std::size_t i = 0; i < segments_.size(); ++i) {
            const Segment& segment = segments_[i];
            if (segment.filesz == 0) continue;
            const std::string what = "program header " + std::to_string(segment_numbers_[i]);
            report_.sections.push_back({what, segment.paddr, segment.filesz});
            LoadBytes(segment.offset, segment.filesz, segment.paddr, segment_numbers_[i] + 1, what);
        }
    }

    void LoadBytes(std::uint64_t offset, std::uint64_t size, std::uint64_t address,
                   std::uint64_t owner, const std::string& what) {
        ++loaded_;
        std::vector<std::uint8_t> chunk(
            static_cast<std::size_t>(std::min<std::uint64_t>(size, kChunk)));
        for (std::uint64_t done = 0; done < size;) {
            const auto piece =
                static_cast<std::size_t>(std::min<std::uint64_t>(size - done, kChunk));
            ReadBytes(offset + done, chunk.data(), piece, what);
            loader_.Store(address + done, std::span(chunk.data(), piece), owner, 0);
            if (address + done > UINT64_MAX - piece) break;  // the rest would lie past 2^64
            done += piece;
        }
    }

    // Real firmware loads a few dozen; the bound keeps a crafted file's tables out of memory.
    static constexpr std::size_t kMostLoaded = 4096;
    static Refusal TooMany(const char* what) {
        return Refusal{std::string("more than ") + std::to_string(kMostLoaded) + " " + what +
                       " to load"};
    }

    static constexpr std::uint64_t kChunk = 64 * 1024;

    NativeFile& file_;
    LoadReport report_;
    ImageLoader loader_;
    std::uint64_t size_ = 0;
    const Layout* layout_ = nullptr;
    bool big_endian_ = false;
    std::uint64_t type_ = 0;
    std::vector<Segment> segments_;  // the loaded ones
    std::vector<std::uint64_t> segment_numbers_;
    std::uint64_t names_offset_ = 0, names_size_ = 0;
    std::vector<std::string> names_;  // of the sections loaded, by owner - 1
    bool by_segments_ = false;
    bool for_an_operating_system_ = false;
    std::uint64_t loaded_ = 0;
};

}  // namespace

LoadReport ReadElf(NativeFile& file, std::uint64_t base,
                   std::span<std::uint8_t, kMemoryImageSize> image) {
    return ElfReader(file).Read(base, image);
}

std::string ElfOnStreamText() {
    return "an ELF file is read at the offsets its headers give, which a stream (standard input, "
           "a pipe) cannot do; name the file itself";
}

}  // namespace binquelm
