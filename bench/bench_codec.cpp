// The codec on a generated 100 MB text: what every molvek-text command and
// every Open and Save pays before and after its operation.
#include "bench/big_text.h"
#include "platform/codec.h"

#include <benchmark/benchmark.h>

namespace {

const std::string& BigBytes() {
  static const std::string bytes = molvek::EncodeText(molvek::bench::ShortLines(100'000'000));
  return bytes;
}

void BM_DecodeUtf8(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(molvek::DecodeText(BigBytes()));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(BigBytes().size()));
}
BENCHMARK(BM_DecodeUtf8)->Unit(benchmark::kMillisecond);

void BM_EncodeUtf8(benchmark::State& state) {
  const std::u16string text = molvek::DecodeText(BigBytes());
  for (auto _ : state) benchmark::DoNotOptimize(molvek::EncodeText(text));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(BigBytes().size()));
}
BENCHMARK(BM_EncodeUtf8)->Unit(benchmark::kMillisecond);

void BM_CountCrBytes(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(molvek::CountByte(BigBytes(), '\r'));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(BigBytes().size()));
}
BENCHMARK(BM_CountCrBytes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
