// Text input line reading: a whole file of Quelm hex records or dump lines a round, read as the
// converters read it.

#include <benchmark/benchmark.h>

#include <string_view>

#include "bench_support.h"
#include "formats/quelm_hex/reader.h"
#include "image/memory_image.h"
#include "io/file_io.h"

namespace binquelm::bench {
namespace {

const TextFile& QuelmHexFile() {
    static const TextFile file(QuelmHexLines(RandomBytes(kMemoryImageSize)));
    return file;
}

const TextFile& DumpFile() {
    static const TextFile file(DumpLines(RandomBytes(kMemoryImageSize)));
    return file;
}

// Counts the line's characters and takes all of them.
class CountingSink final : public LineSink {
  public:
    bool Take(std::string_view piece) override {
        chars += piece.size();
        return true;
    }
    std::size_t chars = 0;
};

void ReadFile(benchmark::State& state, const TextFile& file, std::size_t max_chars) {
    for (auto _ : state) {
        TextInputFile input(file.path());
        std::string_view line;
        std::size_t chars = 0;
        while (input.ReadLine(line, max_chars))
            chars += line.size();
        benchmark::DoNotOptimize(chars);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}

void BM_TextInputFile_ReadLine_QuelmHex(benchmark::State& state) {
    ReadFile(state, QuelmHexFile(), TextInputFile::kWholeLine);
}
BENCHMARK(BM_TextInputFile_ReadLine_QuelmHex);

// As the Quelm hex reader reads: only the characters it looks at are kept.
void BM_TextInputFile_ReadLineStart_QuelmHex(benchmark::State& state) {
    ReadFile(state, QuelmHexFile(), QuelmHexReader::kCharsRead);
}
BENCHMARK(BM_TextInputFile_ReadLineStart_QuelmHex);

void BM_TextInputFile_ReadLine_Dump(benchmark::State& state) {
    ReadFile(state, DumpFile(), TextInputFile::kWholeLine);
}
BENCHMARK(BM_TextInputFile_ReadLine_Dump);

// As the dump reader reads: the line in pieces, handed to a sink.
void BM_TextInputFile_ReadLinePieces_Dump(benchmark::State& state) {
    const TextFile& file = DumpFile();
    for (auto _ : state) {
        TextInputFile input(file.path());
        CountingSink sink;
        while (input.ReadLine(sink)) {
        }
        benchmark::DoNotOptimize(sink.chars);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_TextInputFile_ReadLinePieces_Dump);

}  // namespace
}  // namespace binquelm::bench
