// The indexed passes against their whole-list forms: thousands of small random stroke sets
// with a fixed seed, at the real limits and at limits low enough to be reached, and a
// generated marker. Every element, the chain table and the outer-box records must agree.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "model/passes/PassCleanup.h"
#include "model/passes/PassPieces.h"
#include "tests/passes/PassFixtures.h"
#include "tests/passes/PassOracle.h"
#include "tests/support/MarkerGenerator.h"

namespace {

std::string Describe(const PatternList& l) {
  std::ostringstream s;
  for (const CBRPattern& p : l) {
    s << p.m_kind << " piece " << p.m_pieceId << " joins " << p.m_startJoins << "/" << p.m_endJoins;
    if (const CBRLine* line = p.GetLine()) {
      s << " " << line->m_command << " pen " << line->m_pen << " words " << line->m_lineType << ","
        << line->m_readWord << (line->m_next ? " chained" : "") << ":";
      for (const CBRCoordinate& c : line->m_points) s << " " << c.x << "," << c.y;
    }
    s << "\n";
  }
  return s.str();
}

std::string DescribeBoxes() {
  std::ostringstream s;
  for (const OuterContourBox& b : g_outerContourBoxes)
    s << b.pieceId << ":" << b.minX << "," << b.minY << "," << b.maxX << "," << b.maxY << " ";
  return s.str();
}

std::string DescribeTable(const ChainTable& t, std::size_t count) {
  std::ostringstream s;
  s << count << ":";
  for (std::size_t i = 0; i <= count; ++i) {
    const ChainRecord r = t.Get(i);
    s << " " << r.sx << "," << r.sy << "," << r.ex << "," << r.ey;
  }
  return s.str();
}

struct Outcome {
  std::string model, boxes, table, deduplicated;
};

Outcome RunFast(const PatternList& input, const PassLimits& limits) {
  CBRHPGLFile file{CBRHPGLFile::NoSettings{}};
  file.CopyPatterns(&input, nullptr);
  ChainTable table(limits.chainRecords);
  std::size_t count = 0;
  RunLoadPasses(file, nullptr, limits, table, count);
  Outcome o{Describe(file.m_patterns), DescribeBoxes(), DescribeTable(table, count), {}};
  RemoveDuplicateLines(file);
  o.deduplicated = Describe(file.m_patterns);
  return o;
}

Outcome RunOracle(const PatternList& input, const PassLimits& limits) {
  CBRHPGLFile file{CBRHPGLFile::NoSettings{}};
  file.CopyPatterns(&input, nullptr);
  ChainTable table(limits.chainRecords);
  std::size_t count = 0;
  oracle::RunLoadPasses(file, file.m_patterns, limits, table, count);
  Outcome o{Describe(file.m_patterns), DescribeBoxes(), DescribeTable(table, count), {}};
  oracle::RemoveDuplicateLines(file.m_patterns);
  o.deduplicated = Describe(file.m_patterns);
  return o;
}

void ExpectSame(const PatternList& input, const PassLimits& limits, const std::string& what) {
  const Outcome fast = RunFast(input, limits);
  const Outcome slow = RunOracle(input, limits);
  ASSERT_EQ(fast.model, slow.model) << what << "\ninput:\n" << Describe(input);
  ASSERT_EQ(fast.table, slow.table) << what;
  ASSERT_EQ(fast.boxes, slow.boxes) << what;
  ASSERT_EQ(fast.deduplicated, slow.deduplicated) << what;
}

TEST(PassOracle, RandomStrokeSetsGiveTheWholeListResults) {
  const PassLimits real;
  PassLimits tight;  // low enough that the random sets run into every limit
  tight.openEndRecords = 3;
  tight.chainRecords = 4;
  tight.matchesAtOnePlace = 1;
  tight.nestedBoxes = 2;
  for (uint32_t seed = 1; seed <= 3000; ++seed) {
    PatternList input;
    fixture::RandomStrokes(seed, input);
    ExpectSame(input, real, "seed " + std::to_string(seed));
    if (seed % 3 == 0) ExpectSame(input, tight, "tight limits, seed " + std::to_string(seed));
    if (::testing::Test::HasFatalFailure()) return;
  }
}

// Strokes piled on one place by the hundred: their ends meet far beyond the count at one place,
// at points one or two units apart as well, so every match gathers ends of several points.
TEST(PassOracle, StackedStrokesGiveTheWholeListResults) {
  PatternList input;
  for (int i = 0; i < 1300; ++i) {
    const int32_t d = i % 5 == 0 ? 2 : (i % 3 == 0 ? 1 : 0);
    input.push_back(fixture::Pupd({{d, 0}, {1000, 1000 - d}}));
    if (i % 11 == 0) input.push_back(fixture::Pupd({{1000, 1000}, {2000, 0}}));
  }
  ExpectSame(input, PassLimits{}, "real limits");
  PassLimits tight;
  tight.matchesAtOnePlace = 7;
  tight.nestedBoxes = 30;
  ExpectSame(input, tight, "tight limits");
}

TEST(PassOracle, GeneratedMarkerGivesTheWholeListResult) {
  MarkerOptions options;
  options.pieces = 6;
  options.columns = 3;
  CBRHPGLFile file{CBRHPGLFile::NoSettings{}};
  BuildMarkerModel(options, file);
  ExpectSame(file.m_patterns, PassLimits{}, "marker");
}

}  // namespace
