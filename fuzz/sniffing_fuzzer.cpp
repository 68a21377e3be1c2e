// Any bytes as the start of a file: what it seems to be.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "kinds/sniffing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view head(reinterpret_cast<const char*>(data), size);
    const binquelm::Sniff sniff = binquelm::SniffContent(head);
    if (binquelm::DescribeContent(sniff.kind).empty()) std::abort();
    // Only an empty start is empty, and a byte-order mark is what the start holds.
    if ((sniff.kind == binquelm::ContentKind::kEmpty) != head.empty() && !sniff.utf8_bom) {
        std::abort();
    }
    if (sniff.utf8_bom && !head.starts_with("\xEF\xBB\xBF")) std::abort();
    // The judgement is of the bytes alone.
    const binquelm::Sniff again = binquelm::SniffContent(head);
    if (again.kind != sniff.kind || again.utf8_bom != sniff.utf8_bom) std::abort();
    return 0;
}
