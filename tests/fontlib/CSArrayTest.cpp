// The segmented result array: block layout, the nearer-end walk of GetAt, removal and
// compaction, checked against a plain vector through a mixed run of operations.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "fontlib/CSArray.h"

namespace {

TEST(CSArray, ThirteenElementsInBlocksOfFive) {
  CSArray<int> a(5, 10);
  for (int i = 0; i < 13; ++i) EXPECT_EQ(a.Add(100 + i), i);
  EXPECT_EQ(a.GetBlockCount(), 3);
  EXPECT_EQ(a.GetFreeSlots(), 2);
  EXPECT_EQ(a.GetAt(0), 100);
  EXPECT_EQ(a.GetAt(12), 112);
  EXPECT_EQ(a.GetAt(6), 106);
  a.RemoveAt(12);
  a.RemoveAt(11);
  a.RemoveAt(10);  // the last block held one element: it is freed
  EXPECT_EQ(a.GetBlockCount(), 2);
  EXPECT_EQ(a.GetCount(), 10);
  EXPECT_EQ(a.GetAt(9), 109);
  a.Empty();
  EXPECT_FALSE(a.HasBlocks());
  EXPECT_EQ(a.GetCount(), 0);
  EXPECT_EQ(CSArray<int>(0, 10).Add(1), -1);
}

TEST(CSArray, MatchesAVectorThroughAddsRemovesAndCompaction) {
  CSArray<int> a(5, 10);
  std::vector<int> v;
  std::mt19937 rng(7);
  for (int step = 0; step < 4000; ++step) {
    const int op = int(rng() % 3);
    if (op < 2 || v.empty()) {
      a.Add(step);
      v.push_back(step);
    } else {
      const int i = int(rng() % v.size());
      a.RemoveAt(i);
      v.erase(v.begin() + i);
    }
    ASSERT_EQ(a.GetCount(), int(v.size()));
    if (!v.empty()) {
      const int i = int(rng() % v.size());
      ASSERT_EQ(a.GetAt(i), v[std::size_t(i)]) << "step " << step;
    }
  }
  for (int i = int(v.size()) - 1; i >= 0; --i) ASSERT_EQ(a.GetAt(i), v[std::size_t(i)]);
}

}  // namespace
