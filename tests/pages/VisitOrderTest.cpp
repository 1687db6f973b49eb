// The knife's visit order over contour groups: a true permutation, deterministic, much shorter
// than the file's order on a real-size marker, and as good as local search from random starts.
#include "model/pages/PageVisitOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

#include "tests/support/MarkerGenerator.h"

namespace {

bool IsPermutation(std::vector<int> order, std::size_t n) {
  if (order.size() != n) return false;
  std::sort(order.begin(), order.end());
  for (std::size_t i = 0; i < n; ++i)
    if (order[i] != static_cast<int>(i)) return false;
  return true;
}

std::vector<int> FileOrder(std::size_t n) {
  std::vector<int> order(n);
  std::iota(order.begin(), order.end(), 0);
  return order;
}

TEST(VisitOrder, SmallInputs) {
  EXPECT_TRUE(ComputeVisitOrder({}).empty());
  EXPECT_EQ(ComputeVisitOrder({{5, 5}}), std::vector<int>{0});
  // From the origin the near point comes first.
  EXPECT_EQ(ComputeVisitOrder({{1000, 0}, {10, 0}}), (std::vector<int>{1, 0}));
  // Duplicate points and points on one line are all visited.
  const std::vector<CBRCoordinate> same = {{7, 7}, {7, 7}, {7, 7}, {0, 9}, {0, 9}};
  EXPECT_TRUE(IsPermutation(ComputeVisitOrder(same), same.size()));
  std::vector<CBRCoordinate> line;
  for (int i = 0; i < 50; ++i) line.push_back({(i * 37) % 50 * 100, 0});
  const std::vector<int> order = ComputeVisitOrder(line);
  ASSERT_TRUE(IsPermutation(order, line.size()));
  EXPECT_DOUBLE_EQ(VisitTravel(line, order), 4900.0) << "points on a line are visited in a sweep";
}

TEST(VisitOrder, ExtremeCoordinatesStayExact) {
  const std::vector<CBRCoordinate> far = {{2147483000, 2147483000}, {-2147483000, 0}, {0, -2147483000},
                                          {2147483647, -2147483647}, {1, 1}};
  const std::vector<int> order = ComputeVisitOrder(far);
  EXPECT_TRUE(IsPermutation(order, far.size()));
}

TEST(VisitOrder, CrowdedPlacesAndAFarPointStillGiveAShortOrder) {
  // The shape a crafted file gave: thousands of groups on a few places, and one very far away.
  std::vector<CBRCoordinate> pts;
  for (int i = 0; i < 3000; ++i) pts.push_back({(i % 5) * 1000, 0});
  pts.push_back({0, 2147483000});
  const std::vector<int> order = ComputeVisitOrder(pts);
  ASSERT_TRUE(IsPermutation(order, pts.size()));
  // Along the row once, then out to the far point.
  EXPECT_NEAR(VisitTravel(pts, order), 4000.0 + std::hypot(4000.0, 2147483000.0), 1.0);
}

TEST(VisitOrder, MarkerTravelHalvesAndMatchesRandomRestarts) {
  const std::vector<CBRCoordinate> starts = MarkerPieceStarts();
  ASSERT_EQ(starts.size(), 1500u);
  const std::vector<int> order = ComputeVisitOrder(starts);
  ASSERT_TRUE(IsPermutation(order, starts.size()));
  EXPECT_EQ(order, ComputeVisitOrder(starts)) << "deterministic";

  const double fileTravel = VisitTravel(starts, FileOrder(starts.size()));
  const double travel = VisitTravel(starts, order);
  EXPECT_LT(travel, 0.5 * fileTravel);

  std::mt19937 rng(12345);
  double bestRandom = 1e300;
  for (int run = 0; run < 10; ++run) {
    std::vector<int> start = FileOrder(starts.size());
    std::shuffle(start.begin(), start.end(), rng);
    const std::vector<int> improved = ImproveVisitOrder(starts, start);
    ASSERT_TRUE(IsPermutation(improved, starts.size()));
    bestRandom = std::min(bestRandom, VisitTravel(starts, improved));
  }
  EXPECT_LE(travel, 1.05 * bestRandom);
}

TEST(VisitOrder, LocalSearchNeverLengthensAnOrder) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> coord(0, 100000);
  for (int round = 0; round < 30; ++round) {
    std::vector<CBRCoordinate> pts(1 + round * 7);
    for (CBRCoordinate& p : pts) p = {coord(rng), coord(rng) % (round % 3 == 0 ? 10 : 100000)};
    std::vector<int> start = FileOrder(pts.size());
    std::shuffle(start.begin(), start.end(), rng);
    const std::vector<int> improved = ImproveVisitOrder(pts, start);
    ASSERT_TRUE(IsPermutation(improved, pts.size()));
    EXPECT_LE(VisitTravel(pts, improved), VisitTravel(pts, start) + 1e-6);
  }
}

}  // namespace
