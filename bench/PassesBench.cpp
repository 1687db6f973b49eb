// Speed of the load passes: clean-up and piece recognition over generated markers of 375 and
// 1,500 pieces (about 2.3 and 9 MB of plot text), built straight into a model outside the
// timing. Per byte of plot text the larger may take at most 1.3 times as long as the smaller,
// which shows any step that grows faster than its input. The row of 6,000 pieces lies beyond
// the file size limit and reaches the fixed limits of the piece passes, so it measures other work.
#include <benchmark/benchmark.h>

#include "model/passes/PassPieces.h"
#include "tests/support/MarkerGenerator.h"

static void BM_LoadPasses(benchmark::State& state) {
  MarkerOptions options;
  options.pieces = static_cast<int>(state.range(0));
  if (options.pieces > 1500) state.SetLabel("beyond the limits");
  const std::size_t textBytes = GenerateMarkerHpgl(options).size();
  CBRHPGLFile source{CBRHPGLFile::NoSettings{}};
  BuildMarkerModel(options, source);
  for (auto _ : state) {
    state.PauseTiming();
    CBRHPGLFile file{CBRHPGLFile::NoSettings{}};
    file.CopyPatterns(&source.m_patterns, nullptr);
    state.ResumeTiming();
    RunLoadPasses(file);
    benchmark::DoNotOptimize(g_outerContourBoxes.data());
    state.PauseTiming();
    file.m_patterns.clear();
    state.ResumeTiming();
  }
  state.counters["outer_boxes"] = static_cast<double>(g_outerContourBoxes.size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(textBytes));
}
BENCHMARK(BM_LoadPasses)->Arg(375)->Arg(1500)->Arg(6000)->Unit(benchmark::kMillisecond);
