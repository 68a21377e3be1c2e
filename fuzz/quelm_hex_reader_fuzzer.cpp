// Any bytes, read as Quelm hex lines.

#include "formats/quelm_hex/reader.h"
#include "reader_fuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    binquelm::fuzz::ReadAllLines<binquelm::QuelmHexReader>(
        data, size, [](const binquelm::QuelmHexReader& reader) {
            if (reader.OutputLength() > binquelm::kMemoryImageSize) std::abort();
            return reader.extent();
        });
    return 0;
}
