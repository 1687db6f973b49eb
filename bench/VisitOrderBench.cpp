// Speed of the knife's visit order over contour groups (goal: 2,000 groups well under 100 ms):
// spread over a sheet (layout 0), along a long strip of 3.5 rows (1), and along that strip with
// three more group starts anywhere in each piece's area (2), as outlines cut into runs that
// start at different points give: there improvements come a few at a time.
#include <benchmark/benchmark.h>

#include <random>

#include "model/pages/PageVisitOrder.h"
#include "tests/support/MarkerGenerator.h"

static void BM_VisitOrder(benchmark::State& state) {
  MarkerOptions options;
  options.pieces = static_cast<int>(state.range(0));
  options.longStrip = state.range(1) >= 1;
  std::vector<CBRCoordinate> starts = MarkerPieceStarts(options);
  if (state.range(1) == 2) {
    std::mt19937 rng(5);
    std::vector<CBRCoordinate> more;
    for (const CBRCoordinate& p : starts) {
      more.push_back(p);
      for (int k = 0; k < 3; ++k)
        more.push_back({p.x + static_cast<int32_t>(rng() % 8000) - 4000, p.y + static_cast<int32_t>(rng() % 6000) - 3000});
    }
    starts.swap(more);
  }
  for (auto _ : state) benchmark::DoNotOptimize(ComputeVisitOrder(starts));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(starts.size()));
  state.counters["travel_m"] = VisitTravel(starts, ComputeVisitOrder(starts)) / 40000.0;
}
BENCHMARK(BM_VisitOrder)
    ->Args({1500, 0})
    ->Args({2000, 0})
    ->Args({5000, 1})
    ->Args({1500, 2})
    ->Unit(benchmark::kMillisecond);
