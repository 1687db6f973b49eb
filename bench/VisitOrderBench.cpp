// Speed of the knife's visit order over contour groups (goal: 2,000 groups well under 100 ms),
// spread over a sheet and along a long strip of 3.5 rows.
#include <benchmark/benchmark.h>

#include <random>

#include "model/pages/PageVisitOrder.h"
#include "tests/support/MarkerGenerator.h"

static void BM_VisitOrder(benchmark::State& state) {
  MarkerOptions options;
  options.pieces = static_cast<int>(state.range(0));
  options.longStrip = state.range(1) == 1;
  const std::vector<CBRCoordinate> starts = MarkerPieceStarts(options);
  for (auto _ : state) benchmark::DoNotOptimize(ComputeVisitOrder(starts));
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["travel_m"] = VisitTravel(starts, ComputeVisitOrder(starts)) / 40000.0;
}
BENCHMARK(BM_VisitOrder)->Args({1500, 0})->Args({2000, 0})->Args({5000, 1})->Unit(benchmark::kMillisecond);
