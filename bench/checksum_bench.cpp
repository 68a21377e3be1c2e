// The checksum catalogue over a whole 2 MiB image of random bytes, one Update a round.

#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "checksum/catalogue.h"
#include "image/memory_image.h"

namespace binquelm::bench {
namespace {

void BM_Checksum(benchmark::State& state, const char* name) {
    const auto image = RandomBytes(kMemoryImageSize);
    checksum::Algorithm algorithm = *checksum::FindAlgorithm(name);
    for (auto _ : state) {
        algorithm.Start();
        algorithm.Update(image);
        benchmark::DoNotOptimize(algorithm.Value());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * image.size()));
}
BENCHMARK_CAPTURE(BM_Checksum, crc32_iso_hdlc, "CRC-32/ISO-HDLC")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Checksum, crc32_mpeg2, "CRC-32/MPEG-2")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Checksum, stm32, "STM32")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Checksum, crc32_iscsi, "CRC-32/ISCSI")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Checksum, crc16_ibm_3740, "CRC-16/IBM-3740")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Checksum, crc16_modbus, "CRC-16/MODBUS")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Checksum, crc8_smbus, "CRC-8/SMBUS")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Checksum, sum32, "SUM-32")->Unit(benchmark::kMillisecond);
// The custom form's run-time table, each way of feeding bits.
BENCHMARK_CAPTURE(BM_Checksum, custom_crc32_mpeg2, "CRC(width=32,poly=0x04C11DB7,init=0xFFFFFFFF)")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Checksum, custom_crc32_iso_hdlc,
                  "CRC(width=32,poly=0x04C11DB7,init=0xFFFFFFFF,refin=true,refout=true,"
                  "xorout=0xFFFFFFFF)")
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace binquelm::bench
