// The writers' per-line work: records and dump lines built in the output's buffer and flushed to
// /dev/null.

#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "formats/hex_dump/writer.h"
#include "formats/quelm_hex/writer.h"
#include "formats/srecord/writer.h"
#include "image/memory_image.h"
#include "job/conversion_job.h"

namespace binquelm::bench {
namespace {

// One 64 KiB block of random bytes a round: 4,096 data records and a type 04 record.
void BM_QuelmHexWriter_WriteBlock(benchmark::State& state) {
    const auto block = RandomBytes(kBlockSize);
    CompressionOptions options;
    options.OmitFFAtLineEnd = state.range(0) != 0;
    TextOutputFile output = DiscardingOutput();
    QuelmHexWriter writer(output, options);
    std::uint32_t index = 0;
    for (auto _ : state)
        writer.WriteBlock(index++ & 0xFFFF, block);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * block.size()));
    state.SetItemsProcessed(
        static_cast<std::int64_t>(state.iterations() * block.size() / QuelmHexWriter::kLineBytes));
}
BENCHMARK(BM_QuelmHexWriter_WriteBlock)->ArgName("omit_line_ff")->Arg(0)->Arg(1);

// 4,096 dump lines a round: full lines, and lines of 9 bytes (a short last line).
void BM_HexDumpWriter_WriteLine(benchmark::State& state) {
    const auto bytes = RandomBytes(kBlockSize);
    const auto line_bytes = static_cast<std::size_t>(state.range(0));
    TextOutputFile output = DiscardingOutput();
    HexDumpWriter writer(output);
    std::uint64_t offset = 0;
    for (auto _ : state) {
        for (std::size_t at = 0; at < bytes.size(); at += HexDumpWriter::kLineBytes) {
            writer.WriteLine(offset, {&bytes[at], line_bytes});
            offset += HexDumpWriter::kLineBytes;
        }
    }
    const auto lines = state.iterations() * (bytes.size() / HexDumpWriter::kLineBytes);
    state.SetBytesProcessed(static_cast<std::int64_t>(lines * line_bytes));
    state.SetItemsProcessed(static_cast<std::int64_t>(lines));
}
BENCHMARK(BM_HexDumpWriter_WriteLine)->ArgName("bytes")->Arg(16)->Arg(9);

// The 2 MiB image as S3 records at 0x08000000 a round, with the count and start records: records
// of 16 bytes (the default), 32 (srec_cat's) and 250 (the most an S3 record holds).
void BM_SRecordWriter_Image(benchmark::State& state) {
    const auto image = RandomBytes(kMemoryImageSize);
    const auto record_bytes = static_cast<std::size_t>(state.range(0));
    constexpr std::uint64_t kFlash = 0x08000000;
    TextOutputFile output = DiscardingOutput();
    for (auto _ : state) {
        SRecordWriter writer(output, {0, record_bytes}, kFlash + image.size() - 1);
        writer.WriteData(kFlash, image);
        writer.WriteEnd(kFlash);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * image.size()));
    state.SetItemsProcessed(
        static_cast<std::int64_t>(state.iterations() * (image.size() / record_bytes + 1)));
}
BENCHMARK(BM_SRecordWriter_Image)->ArgName("record_bytes")->Arg(16)->Arg(32)->Arg(250);

}  // namespace
}  // namespace binquelm::bench
