// The literal reading of the indexed passes: one cut at a time, the pair scans by index with a
// restart after each removal, each repeat-until-stable scan run in full, every piece question
// answered by walking the whole list. Small models only.
#include "tests/passes/PassOracle.h"

#include <cmath>
#include <iterator>
#include <vector>

#include "model/passes/PassPieces.h"
#include "model/passes/PassCleanup.h"

namespace oracle {
namespace {

// The differences are taken in 64 bits because two int32 values can lie further apart than an
// int32 can hold. Nearness does not carry over: 0 is near 2 and 2 is near 4, but 0 is not near 4,
// so the order in which ends are matched affects the result.
bool Near(CBRCoordinate a, CBRCoordinate b) {
  const long long dx = static_cast<long long>(a.x) - b.x, dy = static_cast<long long>(a.y) - b.y;
  return dx >= -2 && dx <= 2 && dy >= -2 && dy <= 2;
}

// The null test must come first, as elements such as labels have no line to read a command from.
bool IsPupd(const CBRPattern& p) {
  return p.GetLine() && IsLineKind(p.m_kind) && p.GetLine()->m_command == "PUPD";
}

// Walks from the front on each call, and the index must be below the list size.
CBRPattern* At(PatternList& l, std::size_t index) {
  auto it = l.begin();
  std::advance(it, static_cast<std::ptrdiff_t>(index));
  return &*it;
}

// The turn at vertex i, looking past points equal to it on both sides.
bool Sharp(const std::vector<CBRCoordinate>& pts, std::size_t i) {
  // Signed, so that the walk back can step to -1 and stop there when no different point lies
  // before the vertex.
  std::ptrdiff_t b = static_cast<std::ptrdiff_t>(i) - 1;
  while (b >= 0 && pts[static_cast<std::size_t>(b)] == pts[i]) --b;
  std::size_t a = i + 1;
  while (a < pts.size() && pts[a] == pts[i]) ++a;
  // With equal points all the way to one end of the line there is no direction on that side, hence
  // no turn.
  if (b < 0 || a >= pts.size()) return false;
  const CBRCoordinate p = pts[static_cast<std::size_t>(b)], v = pts[i], n = pts[a];
  // A difference can reach 2^32 and a product 2^64, more than a signed 64-bit integer holds.
  const __int128 ix = static_cast<__int128>(v.x) - p.x, iy = static_cast<__int128>(v.y) - p.y;
  const __int128 ox = static_cast<__int128>(n.x) - v.x, oy = static_cast<__int128>(n.y) - v.y;
  const double cross = static_cast<double>(ix * oy - iy * ox);
  const double dot = static_cast<double>(ix * ox + iy * oy);
  // The cast drops the fraction, so a turn must reach 31 degrees to count. For (0,0), (100,0),
  // (200,50) cross is 5000 and dot 10000, which gives 26 degrees and no cut. A line turning
  // straight back has cross 0 and a negative dot, which gives 180.
  const int degrees = static_cast<int>(std::atan2(cross, dot) * 180.0 / 3.1415926);
  return degrees > 30 || degrees < -30;
}

// The corner cut, one vertex at a time, angles taken on the line as it was.
bool CornerCut(CBRLine& line, CBRCoordinate a, CBRCoordinate b) {
  // A line that already has pieces chained to it is refused, so it is cut at most once before
  // UnchainLines runs.
  if (line.m_next || line.m_points.size() < 3) return false;
  const std::vector<CBRCoordinate> original = line.m_points;
  std::vector<std::size_t> cuts;
  // The first and last points are left out, since a cut there would leave a piece of a single
  // point.
  for (std::size_t i = 1; i + 1 < original.size(); ++i)
    if ((original[i] == a || original[i] == b) && Sharp(original, i)) cuts.push_back(i);
  if (cuts.empty()) return false;
  CBRLine* tail = &line;
  for (std::size_t k = 0; k < cuts.size(); ++k) {
    // The new piece hangs on the chain by a raw pointer. It takes the pen of its line, but type
    // and read word are 0.
    CBRLine* piece = new CBRLine("PUPD", line.m_pen, 0, 0);
    // Each piece runs up to and including the next cut vertex, the last one to the end of the
    // line. Cutting (0,0), (400,0), (400,400) at index 1 leaves the first two points in the line
    // and gives the last two to the piece.
    const std::size_t end = k + 1 < cuts.size() ? cuts[k + 1] : original.size() - 1;
    for (std::size_t i = cuts[k]; i <= end; ++i) piece->m_points.push_back(original[i]);
    tail->m_next = piece;
    tail = piece;
  }
  line.m_points.resize(cuts[0] + 1);
  return true;
}

// Looks for free ends near q among the lines after position k, which counts from 1, so the asking
// line is not searched. Only ends whose counter is still 0 are taken, up to the limit, and both
// ends of one line may be. Each gets the total, which the caller stores for its own end: with
// three ends at one place the first finds 2 and all three hold 2.
int CountEndMatches(std::vector<CBRPattern*>& open, CBRCoordinate q, std::size_t k, int limit) {
  std::vector<int*> found;
  for (std::size_t pos = k + 1; pos <= open.size(); ++pos) {
    CBRPattern& p = *open[pos - 1];
    if (!IsPupd(p)) continue;
    const CBRLine& line = *p.GetLine();
    if (static_cast<int>(found.size()) < limit && p.m_startJoins == 0 && Near(line.m_points.front(), q))
      found.push_back(&p.m_startJoins);
    if (static_cast<int>(found.size()) < limit && p.m_endJoins == 0 && Near(line.m_points.back(), q))
      found.push_back(&p.m_endJoins);
  }
  // The total is known only after the search, so the counters are remembered by address and
  // written last.
  for (int* c : found) *c = static_cast<int>(found.size());
  return static_cast<int>(found.size());
}

// Lowers up to n counters in list order, start before end. Unlike the counting, it compares by
// equality, so an end one unit away keeps its count. Closed lines are passed over. The budget is
// tested after each lowering, so even n = 0 lowers one matching end.
void LowerJoinsAt(PatternList& l, int n, CBRCoordinate q) {
  for (CBRPattern& p : l) {
    if (!IsPupd(p) || p.GetLine()->m_points.empty()) continue;
    const CBRLine& line = *p.GetLine();
    if (line.m_points.front() == line.m_points.back()) continue;
    if (p.m_startJoins != 0 && line.m_points.front() == q) {
      --p.m_startJoins;
      if (--n < 1) return;
    }
    if (p.m_endJoins != 0 && line.m_points.back() == q) {
      --p.m_endJoins;
      if (--n < 1) return;
    }
  }
}

struct Box {
  long long minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool valid = false;
};

Box PieceBox(PatternList& l, int piece) {
  Box b;
  for (const CBRPattern& p : l) {
    if (p.m_pieceId != piece || !p.IsLine()) continue;
    for (const CBRCoordinate& c : p.GetLine()->m_points) {
      // The first point sets all four sides. Growing from the zero defaults would pull the origin
      // into every box.
      if (!b.valid) b = {c.x, c.y, c.x, c.y, true};
      b.minX = std::min<long long>(b.minX, c.x);
      b.minY = std::min<long long>(b.minY, c.y);
      b.maxX = std::max<long long>(b.maxX, c.x);
      b.maxY = std::max<long long>(b.maxY, c.y);
    }
  }
  return b;
}

// Touching sides count as inside, so two equal boxes each lie inside the other.
bool Inside(const Box& a, const Box& b) {
  return a.minX >= b.minX && a.minY >= b.minY && a.maxX <= b.maxX && a.maxY <= b.maxY;
}
bool Same(const Box& a, const Box& b) {
  return a.minX == b.minX && a.minY == b.minY && a.maxX == b.maxX && a.maxY == b.maxY;
}

// Point `at` ends up in both lines, so they still meet. The tail is copied before the line is
// shortened and inserted right after it with the same piece number. The callers go on stepping
// from `it`, so the insertion must leave that iterator valid.
void Cut(PatternList& l, PatternList::iterator it, std::size_t at) {
  CBRLine& line = *it->GetLine();
  CBRLine piece("PUPD", line.m_pen, line.m_lineType, line.m_readWord);
  for (std::size_t i = at; i < line.m_points.size(); ++i) piece.m_points.push_back(line.m_points[i]);
  line.m_points.resize(at + 1);
  l.insert(std::next(it), CBRPattern(kKindSplitPiece, std::move(piece), it->m_pieceId));
}

}  // namespace

void SplitClosedLoops(PatternList& l) {
  for (auto it = l.begin(); it != l.end(); ++it) {
    if (!IsPupd(*it)) continue;
    const std::vector<CBRCoordinate>& pts = it->GetLine()->m_points;
    if (pts.size() < 3) continue;
    // Starts at 2 because an equal point at index 1 is only a doubled start, and stops before the
    // last point because a loop closing there needs no cut. A B C A B C A is cut at index 3 into
    // two loops A B C A.
    for (std::size_t i = 2; i + 1 < pts.size(); ++i) {
      if (pts[i] == pts.front()) {
        Cut(l, it, i);
        break;  // the walk goes on with the new element
      }
    }
  }
}

void SplitLongLines(PatternList& l) {
  // The line keeps 4003 points and the rest, at least two, forms the new element, which the loop
  // visits next. 10000 points become 4003, 4003 and 1996.
  for (auto it = l.begin(); it != l.end(); ++it)
    if (IsPupd(*it) && it->GetLine()->m_points.size() >= 4004) Cut(l, it, 4002);
}

// The earliest of several equal lines stays. After each removal the indexes and the size are
// stale, so both scans begin again.
void RemoveDuplicateLines(PatternList& l) {
  for (bool removed = true; removed;) {
    removed = false;
    const std::size_t n = l.size();
    for (std::size_t i = 0; i < n && !removed; ++i) {
      CBRPattern* a = At(l, i);
      if (!a->IsLine()) continue;
      for (std::size_t j = i + 1; j < n; ++j) {
        CBRPattern* b = At(l, j);
        if (!b->IsLine()) continue;
        const CBRLine &x = *a->GetLine(), &y = *b->GetLine();
        if (x.m_command == y.m_command && x.GetPointClass() == y.GetPointClass() &&
            x.GetLength() == y.GetLength() && x.m_readWord == y.m_readWord &&
            x.m_points.front() == y.m_points.front() && x.m_pen == y.m_pen && x.m_points == y.m_points) {
          auto it = l.begin();
          std::advance(it, static_cast<std::ptrdiff_t>(j));
          l.erase(it);
          removed = true;
          break;
        }
      }
    }
  }
}

// An end that already has a count was claimed by an earlier line and does not ask again. An end
// left over by the limit asks for itself later, seeing only the lines behind it.
void SetEndJoins(CBRHPGLFile& file, PatternList& l, const PassLimits& limits) {
  std::vector<CBRPattern*> open = CollectOpenLines(file, &l, false);
  for (std::size_t k = 1; k <= open.size(); ++k) {
    CBRPattern& p = *open[k - 1];
    if (!IsPupd(p)) continue;
    if (p.m_startJoins == 0)
      p.m_startJoins = CountEndMatches(open, p.GetLine()->m_points.front(), k, limits.matchesAtOnePlace);
    if (p.m_endJoins == 0)
      p.m_endJoins = CountEndMatches(open, p.GetLine()->m_points.back(), k, limits.matchesAtOnePlace);
  }
}

// A line joined at one end only cannot be part of an outline. Releasing it may leave its neighbour
// in the same state, so the scan repeats and a whole tail comes off stroke by stroke. It stops
// because counters are only ever lowered here.
void ReleaseDanglingEnds(PatternList& l) {
  for (bool again = true; again;) {
    again = false;
    for (CBRPattern& p : l) {
      if (!IsPupd(p) || p.GetLine()->m_points.empty()) continue;
      if ((p.m_startJoins != 0) == (p.m_endJoins != 0)) continue;
      again = true;
      if (p.m_startJoins != 0) {
        const int c = p.m_startJoins;
        // Cleared before the call, so that this end does not use up part of the lowering meant for
        // the others.
        p.m_startJoins = 0;
        LowerJoinsAt(l, c, p.GetLine()->m_points.front());
      } else {
        const int c = p.m_endJoins;
        p.m_endJoins = 0;
        LowerJoinsAt(l, c, p.GetLine()->m_points.back());
      }
    }
  }
}

// A line with two others at both ends is taken as an edge between two outlines. Releasing it
// lowers the ends it met from 2 to 1, so a later line in the list may no longer qualify: list
// order decides which bridges go.
void ReleaseBridges(PatternList& l) {
  for (bool again = true; again;) {
    again = false;
    for (CBRPattern& p : l) {
      if (!IsPupd(p) || p.GetLine()->m_points.empty()) continue;
      if (p.m_startJoins != 2 || p.m_endJoins != 2) continue;
      again = true;
      p.m_endJoins = 0;
      LowerJoinsAt(l, 2, p.GetLine()->m_points.back());
      p.m_startJoins = 0;
      LowerJoinsAt(l, 2, p.GetLine()->m_points.front());
    }
  }
}

void ProcessOpenLines(CBRHPGLFile& file, PatternList& l, const PassLimits& limits) {
  std::vector<CBRPattern*> open = CollectOpenLines(file, &l, false);
  ChainTable table(limits.openEndRecords + limits.chainRecords);
  std::size_t n = 0;
  CollectOpenEnds(open, table, n, limits);
  for (std::size_t r = 0; r < n; ++r) {
    for (std::size_t q = 0; q < open.size(); ++q) {
      if (CornerCut(*open[q]->GetLine(), table.Get(r).Start(), table.Get(r).End())) {
        // A cut line leaves the search, and each record cuts one line at most, the first that has
        // a sharp vertex there.
        open.erase(open.begin() + static_cast<std::ptrdiff_t>(q));
        break;
      }
    }
  }
  // The cut pieces must become list elements before the ends are counted, or their ends would be
  // missed.
  UnchainLines(file, &l);
  SetEndJoins(file, l, limits);
  ReleaseDanglingEnds(l);
  ReleaseBridges(l);
}

// Pieces count from 1 and table records from 0. When two open pieces meet, the later one takes the
// number of the earlier, is reversed if like ends meet, and its record is cleared. The scan
// repeats because a longer piece may now reach one it passed over.
void ChainSegments(CBRHPGLFile& file, PatternList& l, ChainTable& table, std::size_t count) {
  auto closed = [&](std::size_t p) { return Near(table.Get(p - 1).Start(), table.Get(p - 1).End()); };
  for (bool again = true; again;) {
    again = false;
    for (std::size_t i = 1; i <= count; ++i) {
      // Tested once for each i, so a piece that closes during the inner scan still takes later
      // open pieces that meet it.
      if (closed(i)) continue;
      for (std::size_t j = i + 1; j <= count; ++j) {
        if (closed(j)) continue;
        ChainRecord& ri = table.Piece(static_cast<int>(i));
        const ChainRecord rj = table.Get(j - 1);
        const int pj = static_cast<int>(j);
        // The order of these tests decides when several ends meet. As an example of the last case,
        // (0,0)-(400,0) and (400,400)-(400,0) share their ends, so the second is reversed and the
        // first now ends at (400,400).
        if (Near(ri.Start(), rj.Start())) {
          ReversePiece(file, &l, pj);
          ri.sx = rj.ex, ri.sy = rj.ey;
        } else if (Near(ri.Start(), rj.End())) {
          ri.sx = rj.sx, ri.sy = rj.sy;
        } else if (Near(ri.End(), rj.Start())) {
          ri.ex = rj.ex, ri.ey = rj.ey;
        } else if (Near(ri.End(), rj.End())) {
          ReversePiece(file, &l, pj);
          ri.ex = rj.sx, ri.ey = rj.sy;
        } else {
          continue;
        }
        RenumberPiece(file, &l, pj, static_cast<int>(i));
        table.Piece(pj) = kChainCleared;
        again = true;
      }
    }
  }
}

// Compares bounding boxes, not outlines. Of two equal boxes the later is dropped. A dropped box
// still takes part in the comparisons, so it can drop others. Pieces beyond the box limit are not
// compared.
void DropNestedPieces(PatternList& l, ChainTable& table, std::size_t count, const PassLimits& limits) {
  struct Entry {
    int piece;
    Box box;
    bool dropped;
  };
  std::vector<Entry> boxes;
  for (std::size_t p = 1; p <= count && boxes.size() < limits.nestedBoxes; ++p) {
    const ChainRecord r = table.Get(p - 1);
    if (r == kChainCleared || !Near(r.Start(), r.End())) continue;
    const Box b = PieceBox(l, static_cast<int>(p));
    if (b.valid) boxes.push_back({static_cast<int>(p), b, false});
  }
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    for (std::size_t j = i + 1; j < boxes.size(); ++j) {
      if (Inside(boxes[j].box, boxes[i].box)) boxes[j].dropped = true;
      else if (Inside(boxes[i].box, boxes[j].box) && !Same(boxes[i].box, boxes[j].box)) boxes[i].dropped = true;
    }
  }
  for (const Entry& e : boxes)
    if (e.dropped) table.Piece(e.piece) = kChainCleared;
}

// Nesting goes first because it clears the records of inner pieces, and a cleared record is what
// selects inner below. Pieces taken over while chaining are cleared too, but their lines now carry
// another number. Open pieces get no mark.
void ClassifyPieces(CBRHPGLFile& file, PatternList& l, ChainTable& table, std::size_t count,
                    const PassLimits& limits) {
  DropNestedPieces(l, table, count, limits);
  for (std::size_t p = 1; p <= count; ++p) {
    const ChainRecord r = table.Get(p - 1);
    const int piece = static_cast<int>(p);
    if (r != kChainCleared && Near(r.Start(), r.End())) {
      if (PieceLengthAtLeast(file, &l, piece, 10)) MarkPieceOuter(file, &l, piece);
    } else if (r == kChainCleared && PieceLengthAtLeast(file, &l, piece, 10)) {
      MarkPieceInner(file, &l, piece);
    }
  }
}

void RunLoadPasses(CBRHPGLFile& file, PatternList& l, const PassLimits& limits, ChainTable& table,
                   std::size_t& count) {
  // The box records are global, so those of an earlier run would otherwise mix with the new ones.
  g_outerContourBoxes.clear();
  RemoveOtherAndRepeatedMoves(file, &l);
  JoinSamePenLines(file, &l);
  RemoveRepeatedStarts(file, &l);
  MergeMoveIntoDraw(file, &l);
  // The splits act on PUPD lines only, so they follow the merging of moves into draws. The open
  // ends are settled before NumberPieces, whose table and count the last two steps read.
  SplitClosedLoops(l);
  SplitLongLines(l);
  ProcessOpenLines(file, l, limits);
  NumberPieces(file, &l, table, count);
  ChainSegments(file, l, table, count);
  ClassifyPieces(file, l, table, count, limits);
}

}  // namespace oracle
