// Any bytes, read as ELF: a report, never a crash, a read outside the file or a byte stored
// outside the image.

#include "formats/load/readers.h"
#include "fuzz_support.h"
#include "load_fuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    binquelm::fuzz::MemoryFile file(data, size);
    binquelm::NativeFile input = binquelm::NativeFile::OpenInput(file.path());
    const std::uint64_t base = binquelm::fuzz::FuzzBase(size);
    binquelm::fuzz::CheckLoad(binquelm::ReadElf(input, base, binquelm::MemoryImage()), base);
    return 0;
}
