#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz_support.h"
#include "image/memory_image.h"
#include "io/io_error.h"

namespace binquelm::fuzz {

// Feeds every line of the fuzzer's bytes to a reader, then checks what must hold whatever the
// lines say: a refusal is the only failure, and no byte was stored at or past the extent the
// reader reports (AddressSanitizer watches the image's own bounds).
template <typename Reader, typename Extent>
void ReadAllLines(const std::uint8_t* data, std::size_t size, Extent extent_of) {
    const auto image = MemoryImage();
    Reader reader(image);
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::uint64_t lines = 0;
    try {
        while (!text.empty()) {
            const std::size_t end = std::min(text.find('\n'), text.size());
            reader.ReadLine(text.substr(0, end));
            text.remove_prefix(std::min(end + 1, text.size()));
            if (reader.lines() != ++lines) std::abort();
        }
    } catch (const ConversionError&) {
        return;  // refused: the rest is not read, and nothing is written
    }
    const auto extent = static_cast<std::size_t>(extent_of(reader));
    if (extent < kMemoryImageSize && !AllErased(image.subspan(extent))) std::abort();
}

}  // namespace binquelm::fuzz
