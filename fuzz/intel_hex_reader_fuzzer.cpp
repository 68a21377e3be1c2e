// Any bytes, read as Intel HEX: a report, never a crash or a byte stored outside the image.

#include "formats/load/readers.h"
#include "fuzz_support.h"
#include "load_fuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    binquelm::fuzz::MemoryFile file(data, size);
    binquelm::TextInputFile input(file.path());
    binquelm::fuzz::CheckLoad(
        binquelm::ReadIntelHex(input, binquelm::fuzz::FuzzBase(size), binquelm::MemoryImage()));
    return 0;
}
