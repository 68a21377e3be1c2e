// Any bytes, read as hex dump lines.

#include "formats/hex_dump/reader.h"
#include "reader_fuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    binquelm::fuzz::ReadAllLines<binquelm::HexDumpReader>(
        data, size, [](const binquelm::HexDumpReader& reader) {
            if (reader.extent() > binquelm::kMemoryImageSize) std::abort();
            return reader.extent();
        });
    return 0;
}
