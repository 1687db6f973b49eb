// Speed of the knife's visit order over contour groups (goal: 2,000 groups well under 100 ms).
#include <benchmark/benchmark.h>

#include <random>

#include "model/pages/PageVisitOrder.h"
#include "tests/support/MarkerGenerator.h"

static void BM_VisitOrder(benchmark::State& state) {
  MarkerOptions options;
  options.pieces = static_cast<int>(state.range(0));
  const std::vector<CBRCoordinate> starts = MarkerPieceStarts(options);
  for (auto _ : state) benchmark::DoNotOptimize(ComputeVisitOrder(starts));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_VisitOrder)->Arg(1500)->Arg(2000)->Unit(benchmark::kMillisecond);
