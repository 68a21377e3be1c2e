#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>

#include "findings/read_watch.h"
#include "fuzz_support.h"
#include "image/memory_image.h"
#include "job/read_with_check.h"

namespace binquelm::fuzz {

// Checks the fuzzer's bytes as a text of kind, the way check and info read it, listing every
// finding when the first byte is odd, and tests what must hold whatever the text says: the
// output stays within the image, a refusal is a finding, and every finding has a text. Returns
// what the read found, for a fuzzer to hold another read to.
inline ReadWatch CheckText(ContentKind kind, const std::uint8_t* data, std::size_t size) {
    const bool list_all = size > 0 && (data[0] & 1) != 0;
    ReadWatch watch(ReadWatch::Output::kNone, list_all);
    ReadTextWithCheck(kind, StartedText(data, size), watch);
    if (watch.output_length > kMemoryImageSize) std::abort();
    if (watch.refused && watch.findings.empty()) std::abort();
    if (watch.findings.empty() != watch.findings.Summary("fuzz").empty()) std::abort();
    for (const auto& finding : watch.findings.Listed()) {
        if (finding.text.empty() || finding.line > watch.lines) std::abort();
    }
    return watch;
}

}  // namespace binquelm::fuzz
