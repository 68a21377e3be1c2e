#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "formats/load/load_report.h"
#include "formats/load/record_line.h"
#include "fuzz_support.h"
#include "image/address_image.h"
#include "image/memory_image.h"
#include "io/file_io.h"

namespace binquelm::fuzz {

// The bases the strict readers' fuzzers try: none, and a microcontroller's flash.
inline std::uint64_t FuzzBase(std::size_t size) {
    return size % 2 == 0 ? 0 : 0x08000000;
}

// Whether bytes (count of them, all stored) from address on are the same in both images, compared
// a page at a time.
inline bool SameStored(const AddressImage& a, const AddressImage& b, std::uint64_t address,
                       std::uint64_t count) {
    while (count > 0) {
        const std::size_t at = AddressImage::PageOffset(address);
        const auto piece =
            static_cast<std::size_t>(std::min<std::uint64_t>(count, AddressImage::kPageBytes - at));
        const AddressImage::Page* page_a = a.FindPage(AddressImage::PageIndex(address));
        const AddressImage::Page* page_b = b.FindPage(AddressImage::PageIndex(address));
        if (page_a == nullptr || page_b == nullptr ||
            std::memcmp(page_a->bytes.data() + at, page_b->bytes.data() + at, piece) != 0)
            return false;
        address += piece;
        count -= piece;
    }
    return true;
}

// What must hold whatever a strict reader was given: the image is the window at base of what the
// report says the file stores (each byte stored at base + offset at offset, erased elsewhere), and
// the extent is one past the highest of them (AddressSanitizer watches the image's own bounds).
inline void CheckLoad(const LoadReport& report, std::uint64_t base) {
    if (report.extent > kMemoryImageSize) std::abort();
    if (report.extent > 0 && report.ranges.empty()) std::abort();
    const auto image = MemoryImage();
    std::uint64_t checked = 0;  // offsets below are checked
    for (const LoadedRange& range : report.ranges) {
        if (range.last < base) continue;
        const std::uint64_t first = std::max(range.first, base) - base;
        if (first >= kMemoryImageSize) break;
        const std::uint64_t last = std::min<std::uint64_t>(range.last - base, kMemoryImageSize - 1);
        if (!AllErased(image.subspan(checked, first - checked))) std::abort();
        for (std::uint64_t offset = first; offset <= last;) {
            const std::uint64_t address = base + offset;
            const std::size_t at = AddressImage::PageOffset(address);
            const auto piece = static_cast<std::size_t>(
                std::min<std::uint64_t>(last + 1 - offset, AddressImage::kPageBytes - at));
            const AddressImage::Page* page =
                report.stored.FindPage(AddressImage::PageIndex(address));
            if (page == nullptr ||
                std::memcmp(image.data() + offset, page->bytes.data() + at, piece) != 0)
                std::abort();
            offset += piece;
        }
        checked = last + 1;
    }
    if (!AllErased(image.subspan(checked))) std::abort();
    if (report.extent != checked) std::abort();
}

// A text reader given any bytes: CheckLoad's checks; then, where the text allows, the same text
// with blanks after some of its lines, more than the readers keep of a line, must read alike, a
// line scanned in pieces as the same line held whole. Texts with CRs or Ctrl-Z, whose line ends
// are read apart, get the first check only. Each padded line costs a scan of its kept start a
// character at a time, so at most kMostPadded lines are padded: every line of a short text, and
// of a longer one every so many from one its size picks, so that the fuzzer reaches each line.
// Both reads' images are held to their reports, so that the same stores make the same images.
template <typename ReadText>
void CheckTextLoad(const std::uint8_t* data, std::size_t size, ReadText read) {
    constexpr std::size_t kMostPadded = 32;
    const std::uint64_t base = FuzzBase(size);
    const auto read_checked = [&](std::string_view content) {
        TextInputFile input = TextInMemory(content);
        LoadReport report = read(input, base, MemoryImage());
        CheckLoad(report, base);
        return report;
    };
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const LoadReport held = read_checked(text);
    if (text.find_first_of("\r\x1A") != std::string_view::npos) return;
    const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    const std::size_t every = (lines + kMostPadded - 1) / kMostPadded;
    // Picked by the size's bits above the one FuzzBase takes, so that either base meets each.
    const std::size_t first_padded = size / 2 % every;
    std::string widened;
    for (std::size_t from = 0, line = 0; from < text.size(); ++line) {
        const std::size_t end = std::min(text.find('\n', from), text.size());
        widened.append(text.substr(from, end - from));
        if (line % every == first_padded) widened.append(RecordLineReader::kKeptChars, ' ');
        if (end < text.size()) widened += '\n';
        from = end + 1;
    }
    const LoadReport scanned = read_checked(widened);
    if (held.ranges != scanned.ranges || held.extent != scanned.extent ||
        held.data_bytes != scanned.data_bytes || held.faults.size() != scanned.faults.size() ||
        held.outside_image != scanned.outside_image ||
        held.start_address != scanned.start_address || held.start_text != scanned.start_text ||
        held.header != scanned.header || held.standard_intel_hex != scanned.standard_intel_hex) {
        std::abort();
    }
    for (const LoadedRange& range : held.ranges) {
        if (!SameStored(held.stored, scanned.stored, range.first, range.last - range.first + 1))
            std::abort();
    }
    for (std::size_t i = 0; i < held.faults.size(); ++i) {
        const LoadFault &a = held.faults[i], &b = scanned.faults[i];
        if (a.line != b.line || a.kind != b.kind || a.text != b.text || a.warning != b.warning)
            std::abort();
    }
}

}  // namespace binquelm::fuzz
