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
  const std::string& bytes = BigBytes();  // made before the clock starts
  for (auto _ : state) benchmark::DoNotOptimize(molvek::DecodeText(bytes));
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

void BM_IsValidUtf8(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(molvek::IsValidUtf8(BigBytes()));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(BigBytes().size()));
}
BENCHMARK(BM_IsValidUtf8)->Unit(benchmark::kMillisecond);

// The same text as an old file from Windows holds it: every letter below
// U+0100 in one byte.
const std::string& BigWindows1252() {
  static const std::string bytes = [] {
    const std::u16string text = molvek::DecodeText(BigBytes());
    std::string out(text.size(), '\0');
    for (std::size_t i = 0; i < text.size(); ++i) out[i] = static_cast<char>(text[i] < 0x100 ? text[i] : '?');
    return out;
  }();
  return bytes;
}

void BM_Windows1252ToUtf8(benchmark::State& state) {
  const std::string& bytes = BigWindows1252();  // made before the clock starts
  for (auto _ : state) benchmark::DoNotOptimize(molvek::Windows1252ToUtf8(bytes));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(BigWindows1252().size()));
}
BENCHMARK(BM_Windows1252ToUtf8)->Unit(benchmark::kMillisecond);

// What read-file and write-file do with such a file: slices recoded into one buffer.
void BM_Windows1252ToUtf8InSlices(benchmark::State& state) {
  const std::string& bytes = BigWindows1252();
  constexpr std::size_t kSlice = std::size_t{1} << 18;
  std::string out;
  for (auto _ : state) {
    std::size_t total = 0;
    for (std::size_t from = 0; from < bytes.size(); from += kSlice) {
      molvek::Windows1252ToUtf8Into(std::string_view(bytes).substr(from, kSlice), out);
      total += out.size();
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_Windows1252ToUtf8InSlices)->Unit(benchmark::kMillisecond);

void BM_CopyBytes(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(std::string(BigBytes()));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(BigBytes().size()));
}
BENCHMARK(BM_CopyBytes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
