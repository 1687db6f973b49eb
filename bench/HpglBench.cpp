// Reading speed of plot files: NormalizeText plus ParseCommands over a generated marker of about
// 9 MB (1,500 pieces of PU/PD strokes with labels). The model is torn down outside the timing,
// so the figure is the reader's alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "model/plot/HpglReader.h"
#include "tests/support/MarkerGenerator.h"

namespace {

const std::string& MarkerText() {
  static const std::string text = GenerateMarkerHpgl(MarkerOptions{});
  return text;
}

void BM_ReadPlot(benchmark::State& state) {
  const std::string& text = MarkerText();
  std::string normalized;
  for (auto _ : state) {
    auto file = std::make_unique<CBRHPGLFile>(CBRHPGLFile::NoSettings{});
    NormalizeText(text, normalized);
    benchmark::DoNotOptimize(ParseCommands(*file, normalized, 0.025f, 0.025f));
    state.PauseTiming();
    file.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
  state.counters["file_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ReadPlot)->Unit(benchmark::kMillisecond);

}  // namespace
