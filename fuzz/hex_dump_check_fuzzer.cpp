// Any bytes, checked as a hex dump.

#include "check_fuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    binquelm::fuzz::CheckText(binquelm::ContentKind::kHexDump, data, size);
    return 0;
}
