// Piece recognition: open strokes are cut at corners, their meeting ends counted, strokes that
// cannot close an outline set aside, the rest chained into outlines marked outer or inner.
// Results equal walking the whole list per question; lookups are hashed, so big jobs stay fast.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/plot/PlotModel.h"

// Records of the outer contours found by piece recognition, read by the contour classification
// and the page writer. Emptied at the start of every load.
struct OuterContourBox {
  int pieceId = 0;
  int32_t minX = 0, minY = 0, maxX = 0, maxY = 0;
};
extern std::vector<OuterContourBox> g_outerContourBoxes;

// The fixed limits of recognition. They are behaviour: records beyond them are not made.
// (Tests lower them to show what happens at the limit without building huge models.)
struct PassLimits {
  std::size_t openEndRecords = 500001;  // records of CollectOpenEnds
  std::size_t chainRecords = 500032;    // the chain table
  int matchesAtOnePlace = 500;          // ends CountEndMatches counts at one place
  std::size_t nestedBoxes = 10000;      // closed pieces DropNestedPieces tests
};

// One record of the chain table: the start and end of an open-line end pair or of a chain.
struct ChainRecord {
  int32_t sx = -1, sy = -1, ex = -1, ey = -1;
  CBRCoordinate Start() const { return {sx, sy}; }
  CBRCoordinate End() const { return {ex, ey}; }
  friend bool operator==(const ChainRecord&, const ChainRecord&) = default;
};
// Written after the last record, and the mark of a record merged away or dropped.
constexpr ChainRecord kChainCleared{-1, -1, -1, -1};

// The table shared by CollectOpenEnds, NumberPieces, ChainSegments and ClassifyPieces. Storage
// grows as records are written, never past the capacity. Record i (from 0) belongs to piece i+1.
class ChainTable {
 public:
  explicit ChainTable(std::size_t capacity = PassLimits{}.chainRecords) : m_capacity(capacity) {}
  // False (and nothing written) when index is at or past the capacity.
  bool Set(std::size_t index, const ChainRecord& record);
  ChainRecord Get(std::size_t index) const {
    return index < m_records.size() ? m_records[index] : kChainCleared;
  }
  // The record of piece p (from 1).
  ChainRecord& Piece(int p) { return m_records[static_cast<std::size_t>(p) - 1]; }
  std::size_t Capacity() const { return m_capacity; }
  void Clear() { m_records.clear(); }

 private:
  std::size_t m_capacity;
  std::vector<ChainRecord> m_records;
};

// Two points are near when |dx| <= 2 and |dy| <= 2 (bounds included), in 64-bit arithmetic.
inline bool IsNear(CBRCoordinate a, CBRCoordinate b) {
  const int64_t dx = static_cast<int64_t>(a.x) - b.x;
  const int64_t dy = static_cast<int64_t>(a.y) - b.y;
  return dx >= -2 && dx <= 2 && dy >= -2 && dy <= 2;
}

// The corner cut: a line without linked pieces and of at least three points is cut at every
// interior vertex equal to a or b whose turn is above 30 degrees either way. The turn is
// atan2(cross, dot) of the directions to the nearest points before and after that differ from
// the vertex, in whole degrees (truncated); a vertex with no such point on a side has none.
// The pieces after the first are PUPD lines (same pen, both words 0) linked through m_next.
// True when it cut.
bool CutCornersAt(CBRLine& line, CBRCoordinate a, CBRCoordinate b);

// Corner cuts, unchaining, join counts and pruning of the strokes that cannot close.
void ProcessOpenLines(CBRHPGLFile& file, PatternList* list = nullptr, const PassLimits& limits = {});
// The drawn lines whose start (the point of the move before them) differs from their end; with
// allLines every line with a point. The elements stay owned by the list.
std::vector<CBRPattern*> CollectOpenLines(CBRHPGLFile& file, PatternList* list, bool allLines);
// One record (start, end) per non-move line of the open-line list whose ends are not near.
void CollectOpenEnds(const std::vector<CBRPattern*>& openLines, ChainTable& table, std::size_t& count,
                     const PassLimits& limits = {});
// Fills m_startJoins / m_endJoins of the PUPD lines with the number of other free ends near.
void SetEndJoins(CBRHPGLFile& file, PatternList* list = nullptr, const PassLimits& limits = {});
// The ends near (x, y) of the PUPD lines after position k (from 1) of the open-line list whose
// count is still 0, at most limits.matchesAtOnePlace in list order (start before end); each
// gets the number of matches, which is returned.
int CountEndMatches(const std::vector<CBRPattern*>& openLines, CBRCoordinate point, std::size_t k,
                    const PassLimits& limits = {});
// Lowers by one up to n non-zero join counts of ends equal to the point, on open PUPD lines in
// list order.
void LowerJoinsAt(CBRHPGLFile& file, PatternList* list, int n, CBRCoordinate point);
// Until nothing changes: a PUPD line with exactly one non-zero count lets that end go.
void ReleaseDanglingEnds(CBRHPGLFile& file, PatternList* list = nullptr);
// Until nothing changes: a PUPD line with a count of exactly 2 at both ends lets both go.
void ReleaseBridges(CBRHPGLFile& file, PatternList* list = nullptr);

// Numbers the PUPD lines into chain records (record i = piece i + 1); count is the number of
// records. When the table is full it stops, and later lines get no piece.
void NumberPieces(CBRHPGLFile& file, PatternList* list, ChainTable& table, std::size_t& count);
// Until nothing changes: merges open chain records whose ends are near, in record order.
void ChainSegments(CBRHPGLFile& file, PatternList* list, ChainTable& table, std::size_t count);
// Reverses every line of piece p (a PU move before a PD line moves to its new start).
void ReversePiece(CBRHPGLFile& file, PatternList* list, int piece);
// Every element of piece `from` goes to piece `to`.
void RenumberPiece(CBRHPGLFile& file, PatternList* list, int from, int to);
// Drops closed records whose piece's box lies inside another's, then marks outer and inner
// contours and appends the outer boxes to g_outerContourBoxes.
void ClassifyPieces(CBRHPGLFile& file, PatternList* list, ChainTable& table, std::size_t count,
                    const PassLimits& limits = {});
void DropNestedPieces(CBRHPGLFile& file, PatternList* list, ChainTable& table, std::size_t count,
                      const PassLimits& limits = {});
// The single-precision total length of piece p's lines (list order) is at least mm * 40 units.
bool PieceLengthAtLeast(CBRHPGLFile& file, PatternList* list, int piece, int millimetres);
// The lines of piece p become kind 51, each appending a box record of the piece.
void MarkPieceOuter(CBRHPGLFile& file, PatternList* list, int piece);
// The lines of piece p become kind 52.
void MarkPieceInner(CBRHPGLFile& file, PatternList* list, int piece);

// The load chain of this stage in the document's order: empties g_outerContourBoxes, runs the
// clean-up passes, then ProcessOpenLines, NumberPieces, ChainSegments and ClassifyPieces.
void RunLoadPasses(CBRHPGLFile& file, PatternList* list = nullptr, const PassLimits& limits = {});
// The same, leaving the chain table and its record count to the caller.
void RunLoadPasses(CBRHPGLFile& file, PatternList* list, const PassLimits& limits, ChainTable& table,
                   std::size_t& count);
// The piece steps alone (from ProcessOpenLines on), with a chain table of their own.
void RunPiecePasses(CBRHPGLFile& file, PatternList* list = nullptr, const PassLimits& limits = {});
void RunPiecePasses(CBRHPGLFile& file, PatternList* list, const PassLimits& limits, ChainTable& table,
                    std::size_t& count);
