// Any bytes, checked as a hex dump; and checked again with the lines handed to the reader in
// pieces of a few characters, so that it never has a dump writer's line whole and reads each
// by sifting: what the check finds must not depend on how the lines came.

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "check_fuzzing.h"
#include "formats/hex_dump/check.h"
#include "formats/hex_dump/reader.h"
#include "io/file_io.h"

namespace {

using namespace binquelm;

struct Checked {
    std::vector<Findings::Finding> listed;
    std::string summary;
    std::size_t output_length = 0;
    std::uint64_t lines = 0;
    bool refused = false;

    bool operator==(const Checked& other) const {
        if (listed.size() != other.listed.size()) return false;
        for (std::size_t i = 0; i < listed.size(); ++i) {
            if (listed[i].line != other.listed[i].line || listed[i].text != other.listed[i].text)
                return false;
        }
        return summary == other.summary && output_length == other.output_length &&
               lines == other.lines && refused == other.refused;
    }
};

Checked Summarised(const ReadWatch& watch) {
    return {watch.findings.Listed(), watch.findings.Summary("fuzz"), watch.output_length,
            watch.lines, watch.refused};
}

// The dump's check as dump-to-bin makes it, through an input of buffer_size bytes.
Checked CheckDump(std::string_view text, std::size_t buffer_size, bool list_all) {
    ReadWatch watch(ReadWatch::Output::kNone, list_all);
    HexDumpReader reader(MemoryImage());
    HexDumpCheck check(watch);
    reader.Watch(&check);
    TextInputFile input = fuzz::TextInMemory(text, buffer_size);
    try {
        while (input.ReadLine(reader))
            reader.FinishLine();
    } catch (const DataOutsideImage& refusal) {
        check.Refused(refusal);
    }
    watch.output_length = reader.extent();
    watch.lines = reader.lines();
    check.Finish(watch.output_length);
    return Summarised(watch);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The read as check and info make it, through the full buffer, where a line comes in one
    // piece, is the one the pieces are held to.
    const ReadWatch whole = binquelm::fuzz::CheckText(binquelm::ContentKind::kHexDump, data, size);

    const bool list_all = size > 0 && (data[0] & 1) != 0;
    const std::size_t pieces = size > 0 ? 1 + (data[0] >> 1) % 16 : 1;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!(Summarised(whole) == CheckDump(text, pieces, list_all))) std::abort();
    return 0;
}
