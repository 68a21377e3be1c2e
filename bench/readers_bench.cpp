// The readers' per-line work on lines already in memory: the records and dump lines of a full
// 2 MiB image of random bytes, as the writers write them.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_support.h"
#include "formats/hex_dump/reader.h"
#include "formats/hex_dump/writer.h"
#include "formats/quelm_hex/reader.h"
#include "image/memory_image.h"

namespace binquelm::bench {
namespace {

std::size_t TextSize(const std::vector<std::string>& lines) {
    std::size_t size = 0;
    for (const auto& line : lines)
        size += line.size();
    return size;
}

template <typename Reader>
void ReadAllLines(benchmark::State& state, const std::vector<std::string>& lines) {
    for (auto _ : state) {
        state.PauseTiming();  // the reader fills the 2 MiB image with 0xFF first
        Reader reader(MemoryImage());
        state.ResumeTiming();
        for (const auto& line : lines)
            reader.ReadLine(line);
        benchmark::DoNotOptimize(MemoryImage().data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * TextSize(lines)));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * lines.size()));
}

void BM_QuelmHexReader_ReadLine(benchmark::State& state) {
    static const auto lines = QuelmHexLines(RandomBytes(kMemoryImageSize));
    ReadAllLines<QuelmHexReader>(state, lines);
}
BENCHMARK(BM_QuelmHexReader_ReadLine);

// The dump writer's own lines, and the same lines with single spaces and no hyphen (another
// tool's layout), which are sifted character by character.
void BM_HexDumpReader_ReadLine(benchmark::State& state) {
    static const auto lines = DumpLines(RandomBytes(kMemoryImageSize));
    static const auto other_layout = [] {
        std::vector<std::string> respaced;
        for (std::string line : lines) {
            line.erase(8, 1);  // one space after the colon
            line[hex_dump::kByteColumnAt + 3 * hex_dump::kHyphenAfterByte + 1] = ' ';  // the hyphen
            respaced.push_back(line);
        }
        return respaced;
    }();
    ReadAllLines<HexDumpReader>(state, state.range(0) == 0 ? lines : other_layout);
}
BENCHMARK(BM_HexDumpReader_ReadLine)->ArgName("other_layout")->Arg(0)->Arg(1);

}  // namespace
}  // namespace binquelm::bench
