// Narrow-to-wide conversion of a typical attribute text, so the benchmark
// program has a baseline entry before the subsystems add theirs.
#include "platform/base/codepage.h"

#include <benchmark/benchmark.h>

static void BM_Cp1252ToUtf16(benchmark::State& state) {
  std::string text(64, '\xE0');
  for (auto _ : state) benchmark::DoNotOptimize(platform::cp1252_to_utf16(text));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_Cp1252ToUtf16);
