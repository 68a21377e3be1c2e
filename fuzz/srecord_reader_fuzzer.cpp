// Any bytes, read as S-records: a report, never a crash or a byte stored outside the image; the
// same report and image with every line padded past what the reader keeps of a line.

#include "formats/load/readers.h"
#include "fuzz_support.h"
#include "load_fuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    binquelm::fuzz::CheckTextLoad(data, size, binquelm::ReadSRecords);
    return 0;
}
