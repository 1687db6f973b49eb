// Speed of the load passes: clean-up and piece recognition over a generated marker of 1,500
// pieces (about 9 MB of plot text) and over one four times larger, which is beyond what a file
// may hold, so both are built straight into a model outside the timing.
#include <benchmark/benchmark.h>

#include "model/passes/PassPieces.h"
#include "tests/support/MarkerGenerator.h"

static void BM_LoadPasses(benchmark::State& state) {
  MarkerOptions options;
  options.pieces = 1500 * static_cast<int>(state.range(0));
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
}
BENCHMARK(BM_LoadPasses)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);
