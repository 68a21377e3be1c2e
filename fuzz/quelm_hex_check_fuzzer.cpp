// Any bytes, checked as Quelm hex.

#include "check_fuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    binquelm::fuzz::CheckText(binquelm::ContentKind::kQuelmHex, data, size);
    return 0;
}
