// Any bytes as a small stroke set (moves, drawings, labels, other commands, near misses) through
// the load passes twice: the indexed form and the tests' whole-list form (compiled in from the
// test folder, so both stay one source) must agree element for element.
#include <cstddef>
#include <cstdint>
#include <string>

#include "model/passes/PassCleanup.h"
#include "model/passes/PassPieces.h"
#include "tests/passes/PassOracle.cpp"  // NOLINT: the oracle is a test source, not a library

namespace {

std::string Describe(const PatternList& l) {
  std::string s;
  for (const CBRPattern& p : l) {
    s += std::to_string(p.m_kind) + " " + std::to_string(p.m_pieceId) + " " + std::to_string(p.m_startJoins) +
         " " + std::to_string(p.m_endJoins);
    if (const CBRLine* line = p.GetLine()) {
      s += " " + line->m_command + " " + std::to_string(line->m_pen) + " " + std::to_string(line->m_readWord);
      for (const CBRCoordinate& c : line->m_points) s += " " + std::to_string(c.x) + "," + std::to_string(c.y);
    }
    s += "\n";
  }
  for (const OuterContourBox& b : g_outerContourBoxes)
    s += std::to_string(b.pieceId) + ":" + std::to_string(b.minX) + "," + std::to_string(b.minY) + "," +
         std::to_string(b.maxX) + "," + std::to_string(b.maxY) + " ";
  return s;
}

struct Reader {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  bool More() const { return at < size; }
  uint8_t Next() { return at < size ? data[at++] : 0; }
};

// A coordinate on a lattice of 40 units, now and then moved by 1..3 units.
int32_t Coordinate(Reader& r) {
  const uint8_t v = r.Next();
  int32_t c = (v & 0x1F) * 40;
  if (v & 0x20) c += 1 + ((v >> 6) % 3);
  return c;
}

void Build(Reader& r, PatternList& out) {
  for (int elements = 0; r.More() && elements < 60; ++elements) {
    const uint8_t head = r.Next();
    const int pen = (head & 0x08) ? 1 : 4;
    switch (head & 7) {
      case 0: out.push_back(CBRPattern(kKindOther, CBROtherStr("VS10"))); continue;
      case 1: {
        CBRLBStr label;
        label.m_text = "A";
        out.push_back(CBRPattern(kKindLabel, label));
        continue;
      }
      default: break;
    }
    const char* command = (head & 7) == 2 || (head & 7) == 5 ? "PU" : (head & 7) <= 4 ? "PD" : "PUPD";
    CBRLine line(command, pen, 0, 1);
    const int points = 1 + ((head >> 4) % 8);
    for (int i = 0; i < points && r.More(); ++i) {
      const int32_t x = Coordinate(r), y = Coordinate(r);
      line.m_points.push_back({x, y});
    }
    if ((head & 0x80) && !line.m_points.empty()) line.m_points.push_back(line.m_points.front());
    out.push_back(CBRPattern(kKindLine, std::move(line)));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  PassLimits limits;
  if (data[0] & 1) {
    limits.openEndRecords = 1 + (data[0] >> 1) % 4;
    limits.chainRecords = 1 + (data[0] >> 3) % 6;
    limits.matchesAtOnePlace = (data[0] >> 5) % 3;
    limits.nestedBoxes = data[1] % 4;
  }
  Reader r{data + 2, size - 2};
  PatternList input;
  Build(r, input);

  CBRHPGLFile fast{CBRHPGLFile::NoSettings{}};
  fast.CopyPatterns(&input, nullptr);
  ChainTable fastTable(limits.chainRecords);
  std::size_t fastCount = 0;
  RunLoadPasses(fast, nullptr, limits, fastTable, fastCount);
  RemoveDuplicateLines(fast);
  const std::string fastText = Describe(fast.m_patterns);

  CBRHPGLFile slow{CBRHPGLFile::NoSettings{}};
  slow.CopyPatterns(&input, nullptr);
  ChainTable slowTable(limits.chainRecords);
  std::size_t slowCount = 0;
  oracle::RunLoadPasses(slow, slow.m_patterns, limits, slowTable, slowCount);
  oracle::RemoveDuplicateLines(slow.m_patterns);
  const std::string slowText = Describe(slow.m_patterns);

  if (fastText != slowText || fastCount != slowCount) __builtin_trap();
  for (std::size_t i = 0; i < fastCount; ++i)
    if (!(fastTable.Get(i) == slowTable.Get(i))) __builtin_trap();

  // The output split leaves no combined move-and-draw line.
  SplitPupdLines(fast);
  for (const CBRPattern& p : fast.m_patterns)
    if (p.IsPupdLine()) __builtin_trap();
  return 0;
}
