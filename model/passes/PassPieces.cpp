// Piece recognition. Where a scan's order decides (first line to cut, first later record that
// meets, repeat until stable) that order is kept and only lookups are indexed: point and grid
// hashes for "equal" and "near", per-piece member lists, running sums.
#include "model/passes/PassPieces.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <memory>
#include <set>
#include <utility>

#include "model/passes/PassCleanup.h"
#include "model/passes/PassIndex.h"

std::vector<OuterContourBox> g_outerContourBoxes;

namespace {

constexpr float kUnitsPerMm = 40.0f;
constexpr int kOuterMinMm = 10;

bool IsPupd(const CBRPattern& p) {
  const CBRLine* line = p.GetLine();
  return line && IsLineKind(p.m_kind) && line->m_command == "PUPD";
}

bool RecordClosed(const ChainRecord& r) { return IsNear(r.Start(), r.End()); }

// Degrees of the turn from (v - prev) to (next - v); 128-bit products so that coordinates near
// the ends of the 32-bit range can neither wrap nor flip a sign.
int TurnDegrees(CBRCoordinate prev, CBRCoordinate v, CBRCoordinate next) {
  const int64_t ix = static_cast<int64_t>(v.x) - prev.x, iy = static_cast<int64_t>(v.y) - prev.y;
  const int64_t ox = static_cast<int64_t>(next.x) - v.x, oy = static_cast<int64_t>(next.y) - v.y;
  const __int128 cross = static_cast<__int128>(ix) * oy - static_cast<__int128>(iy) * ox;
  const __int128 dot = static_cast<__int128>(ix) * ox + static_cast<__int128>(iy) * oy;
  const double radians = std::atan2(static_cast<double>(cross), static_cast<double>(dot));
  return static_cast<int>(radians * 180.0 / 3.1415926);
}

// For every point the index of the nearest earlier / later point that differs from it, or -1.
void DifferingNeighbours(const std::vector<CBRCoordinate>& pts, std::vector<int64_t>& before,
                         std::vector<int64_t>& after) {
  const std::size_t n = pts.size();
  before.assign(n, -1);
  after.assign(n, -1);
  for (std::size_t i = 1; i < n; ++i)
    before[i] = pts[i - 1] != pts[i] ? static_cast<int64_t>(i - 1) : before[i - 1];
  for (std::size_t i = n - 1; i-- > 0;)
    after[i] = pts[i + 1] != pts[i] ? static_cast<int64_t>(i + 1) : after[i + 1];
}

bool SharpAt(const std::vector<CBRCoordinate>& pts, std::size_t i, const std::vector<int64_t>& before,
             const std::vector<int64_t>& after) {
  if (before[i] < 0 || after[i] < 0) return false;
  const int degrees = TurnDegrees(pts[static_cast<std::size_t>(before[i])], pts[i],
                                  pts[static_cast<std::size_t>(after[i])]);
  return degrees > 30 || degrees < -30;
}

// Cuts the line at the given ascending interior vertices; the pieces hang from it in order.
void CutAt(CBRLine& line, const std::vector<std::size_t>& cuts) {
  std::vector<CBRCoordinate>& pts = line.m_points;
  CBRLine* last = &line;
  for (std::size_t k = 0; k < cuts.size(); ++k) {
    const std::size_t from = cuts[k];
    const std::size_t to = k + 1 < cuts.size() ? cuts[k + 1] : pts.size() - 1;
    auto piece = std::make_unique<CBRLine>("PUPD", line.m_pen, 0, 0);
    piece->m_points.assign(pts.begin() + static_cast<std::ptrdiff_t>(from),
                           pts.begin() + static_cast<std::ptrdiff_t>(to) + 1);
    last->m_next = piece.release();
    last = last->m_next;
  }
  pts.resize(cuts.front() + 1);
}

// One element's share of reversing a piece.
void ReverseElement(PatternList& l, PatternIter it) {
  CBRLine* line = it->GetLine();
  if (!line || !IsLineKind(it->m_kind)) return;
  if (line->m_command == "PD") {
    if (it == l.begin() || line->m_points.empty()) return;
    PatternIter before = std::prev(it);
    if (!before->IsMoveLine() || before->GetLine()->m_points.empty()) return;
    CBRCoordinate& move = before->GetLine()->m_points.back();
    const CBRCoordinate oldMove = move;
    line->Reverse();
    move = line->m_points.front();
    line->m_points.push_back(oldMove);
  } else if (line->m_command == "PUPD" && !line->m_points.empty()) {
    line->Reverse();
  }
}

struct Box {
  int32_t minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool valid = false;
  void Add(const CBRLine& line) {
    if (line.m_points.empty()) return;
    if (!valid) {
      const CBRCoordinate f = line.m_points.front();
      *this = {f.x, f.y, f.x, f.y, true};
    }
    for (const CBRCoordinate& c : line.m_points) {
      minX = std::min(minX, c.x);
      minY = std::min(minY, c.y);
      maxX = std::max(maxX, c.x);
      maxY = std::max(maxY, c.y);
    }
  }
  bool Inside(const Box& o) const {
    return minX >= o.minX && minY >= o.minY && maxX <= o.maxX && maxY <= o.maxY;
  }
  bool SameAs(const Box& o) const {
    return minX == o.minX && minY == o.minY && maxX == o.maxX && maxY == o.maxY;
  }
};

// Per piece 1..count: the box over its lines, its lines in list order, and whether the
// single-precision running sum of their lengths in list order reaches the outer-contour
// minimum. Sums of non-negative lengths never fall, so a piece is known to reach it as soon
// as a partial sum passes it by a clear margin; only pieces that stay near or below it are
// summed in full with the line's own GetLength, the very additions of summing it alone.
struct PieceStats {
  std::vector<Box> boxes;
  std::vector<float> lengths;
  std::vector<uint8_t> longEnough;
  std::vector<std::vector<CBRPattern*>> lines;
};

constexpr float kOuterMinLength = static_cast<float>(kOuterMinMm) * kUnitsPerMm;

PieceStats CollectPieceStats(PatternList& l, std::size_t count) {
  PieceStats s{std::vector<Box>(count + 1), std::vector<float>(count + 1, 0.0f),
               std::vector<uint8_t>(count + 1, 0), std::vector<std::vector<CBRPattern*>>(count + 1)};
  constexpr float kClearlyLonger = kOuterMinLength + 1.0f;
  for (CBRPattern& p : l) {
    if (p.m_pieceId < 1 || static_cast<std::size_t>(p.m_pieceId) > count || !p.IsLine()) continue;
    const std::size_t id = static_cast<std::size_t>(p.m_pieceId);
    const CBRLine& line = *p.GetLine();
    s.boxes[id].Add(line);
    s.lines[id].push_back(&p);
    if (s.longEnough[id]) continue;
    const float before = s.lengths[id];
    float prefix = 0.0f;
    for (std::size_t i = 1; i < line.m_points.size(); ++i) {
      const double dx = static_cast<double>(line.m_points[i].x) - line.m_points[i - 1].x;
      const double dy = static_cast<double>(line.m_points[i].y) - line.m_points[i - 1].y;
      prefix += static_cast<float>(std::sqrt(dx * dx + dy * dy));
      if (before + prefix > kClearlyLonger) {
        s.longEnough[id] = 1;
        break;
      }
    }
    if (!s.longEnough[id]) {
      s.lengths[id] = before + line.GetLength();
      s.longEnough[id] = s.lengths[id] >= kOuterMinLength;
    }
  }
  return s;
}

void DropNested(ChainTable& table, std::size_t count, const std::vector<Box>& pieceBoxes,
                const PassLimits& limits);

// Join counts of the PUPD lines, and the lowering of counts at a point, over an index of the
// ends of open PUPD lines whose count is not 0 (counts only fall while lines are released).
class JoinRelease {
 public:
  explicit JoinRelease(PatternList& l) {
    std::vector<std::pair<uint64_t, int32_t>> entries;
    for (CBRPattern& p : l) {
      if (!IsPupd(p) || p.GetLine()->m_points.empty()) continue;
      const int32_t q = static_cast<int32_t>(m_lines.size());
      m_lines.push_back(&p);
      const CBRLine& line = *p.GetLine();
      if (line.m_points.front() == line.m_points.back()) continue;  // closed: never lowered
      if (p.m_startJoins != 0) entries.emplace_back(PointKey(line.m_points.front()), 2 * q);
      if (p.m_endJoins != 0) entries.emplace_back(PointKey(line.m_points.back()), 2 * q + 1);
    }
    m_ends.Build(entries);
  }

  std::size_t Lines() const { return m_lines.size(); }
  CBRPattern& Line(std::size_t q) { return *m_lines[q]; }

  // LowerJoinsAt over the index; every line whose count changed is passed to changed(q).
  template <class Changed>
  void Lower(int n, CBRCoordinate point, Changed&& changed) {
    const int64_t g = m_ends.Find(PointKey(point));
    if (g < 0) return;
    uint32_t& head = m_ends.Head(g);
    const uint32_t end = m_ends.End(g);
    while (head < end && Count(m_ends.Item(head)) == 0) ++head;
    for (uint32_t i = head; i < end; ++i) {
      const int32_t item = m_ends.Item(i);
      int& c = Count(item);
      if (c == 0) continue;
      --c;
      changed(static_cast<std::size_t>(item / 2));
      if (--n < 1) break;
    }
  }

 private:
  int& Count(int32_t item) {
    CBRPattern& p = *m_lines[static_cast<std::size_t>(item / 2)];
    return item % 2 == 0 ? p.m_startJoins : p.m_endJoins;
  }
  std::vector<CBRPattern*> m_lines;
  KeyGroups m_ends;
};

// Walks the lines that satisfy `ready` in the cyclic order of repeated full scans: the next
// one at or after the place of the last action, wrapping to the start, until none is ready.
template <class Ready, class Act>
void ScanUntilStable(JoinRelease& lines, Ready&& ready, Act&& act) {
  std::set<std::size_t> candidates;
  for (std::size_t q = 0; q < lines.Lines(); ++q)
    if (ready(lines.Line(q))) candidates.insert(candidates.end(), q);
  auto update = [&](std::size_t q) {
    if (ready(lines.Line(q))) candidates.insert(q);
    else candidates.erase(q);
  };
  std::size_t cursor = 0;
  while (!candidates.empty()) {
    auto it = candidates.lower_bound(cursor);
    if (it == candidates.end()) it = candidates.begin();
    const std::size_t q = *it;
    cursor = q + 1;
    act(q, update);
  }
}

// Ends of the open-line list's PUPD lines whose count is 0, grouped by their exact point in
// order of (position, start before end), and the points filed by 8 x 8 cells; an end leaves once
// its count is set or its line is passed. Ends leave each point's group from its front only:
// passing line k takes the smallest ends still there, and a match takes the smallest near ends,
// which are a front part of every group it touches. So each group's head is its first end still
// there, and a match reads no more than the ends it counts from any group.
class EndMatcher {
 public:
  EndMatcher(const std::vector<CBRPattern*>& open, const PassLimits& limits)
      : m_open(open), m_limit(std::max(limits.matchesAtOnePlace, 0)) {
    const std::size_t n = open.size();
    m_alive.assign(2 * n + 2, 0);
    m_points.resize(2 * n + 2);
    std::vector<std::pair<uint64_t, int32_t>> entries;
    for (std::size_t k = 1; k <= n; ++k) {
      CBRPattern& p = *open[k - 1];
      if (!IsPupd(p)) continue;
      const CBRLine& line = *p.GetLine();
      const int32_t s = static_cast<int32_t>(2 * k), e = s + 1;
      m_points[static_cast<std::size_t>(s)] = line.m_points.front();
      m_points[static_cast<std::size_t>(e)] = line.m_points.back();
      if (p.m_startJoins == 0) Add(entries, s);
      if (p.m_endJoins == 0) Add(entries, e);
    }
    m_ends.Build(entries);
    // One entry per point: (its cell, its group).
    std::vector<std::pair<uint64_t, int32_t>> cellEntries;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (i > 0 && entries[i].first == entries[i - 1].first) continue;
      const CBRCoordinate p = m_points[static_cast<std::size_t>(entries[i].second)];
      cellEntries.emplace_back(PackPoint(NearCell(p.x), NearCell(p.y)),
                               static_cast<int32_t>(m_ends.Find(entries[i].first)));
    }
    m_cells.Build(cellEntries);
  }

  void Pass(std::size_t k) {
    m_alive[2 * k] = 0;
    m_alive[2 * k + 1] = 0;
  }

  // CountEndMatches for position k, whose own ends have been passed.
  int Match(CBRCoordinate q) {
    m_found.clear();
    int groups = 0;
    ForEachNearCell(q, [&](uint64_t key) {
      const int64_t c = m_cells.Find(key);
      if (c < 0) return;
      for (uint32_t i = m_cells.Head(c); i < m_cells.End(c); ++i) {
        const int64_t g = m_cells.Item(i);
        uint32_t& head = m_ends.Head(g);
        const uint32_t end = m_ends.End(g);
        while (head < end && !m_alive[static_cast<std::size_t>(m_ends.Item(head))]) ++head;
        if (head == end || !IsNear(m_points[static_cast<std::size_t>(m_ends.Item(head))], q)) continue;
        const uint32_t take = std::min<uint32_t>(end - head, static_cast<uint32_t>(m_limit));
        for (uint32_t j = head; j < head + take; ++j) m_found.push_back(m_ends.Item(j));
        ++groups;
      }
    });
    // The smallest ends of all near points, as one walk over them in position order would meet them.
    if (groups > 1) std::sort(m_found.begin(), m_found.end());
    const int n = static_cast<int>(std::min<std::size_t>(m_found.size(), static_cast<std::size_t>(m_limit)));
    for (int i = 0; i < n; ++i) {
      const int32_t item = m_found[static_cast<std::size_t>(i)];
      m_alive[static_cast<std::size_t>(item)] = 0;
      CBRPattern& p = *m_open[static_cast<std::size_t>(item / 2) - 1];
      (item % 2 == 0 ? p.m_startJoins : p.m_endJoins) = n;
    }
    return n;
  }

 private:
  void Add(std::vector<std::pair<uint64_t, int32_t>>& entries, int32_t item) {
    entries.emplace_back(PointKey(m_points[static_cast<std::size_t>(item)]), item);
    m_alive[static_cast<std::size_t>(item)] = 1;
  }
  const std::vector<CBRPattern*>& m_open;
  int m_limit;
  std::vector<uint8_t> m_alive;
  std::vector<CBRCoordinate> m_points;
  std::vector<int32_t> m_found;
  KeyGroups m_ends;   // ends by exact point
  KeyGroups m_cells;  // point groups by cell
};

}  // namespace

// ---- chain table ----

bool ChainTable::Set(std::size_t index, const ChainRecord& record) {
  if (index >= m_capacity) return false;
  if (index >= m_records.size()) m_records.resize(index + 1, kChainCleared);
  m_records[index] = record;
  return true;
}

// ---- corner cut ----

bool CutCornersAt(CBRLine& line, CBRCoordinate a, CBRCoordinate b) {
  if (line.m_next || line.m_points.size() < 3) return false;
  const std::vector<CBRCoordinate>& pts = line.m_points;
  std::vector<std::size_t> cuts;
  std::vector<int64_t> before, after;
  bool neighboursKnown = false;
  for (std::size_t i = 1; i + 1 < pts.size(); ++i) {
    if (pts[i] != a && pts[i] != b) continue;
    if (!neighboursKnown) {
      DifferingNeighbours(pts, before, after);
      neighboursKnown = true;
    }
    if (SharpAt(pts, i, before, after)) cuts.push_back(i);
  }
  if (cuts.empty()) return false;
  CutAt(line, cuts);
  return true;
}

// ---- open lines ----

namespace {

// CollectOpenLines as list positions; anyChained tells whether some line of the list already
// has linked pieces.
std::vector<PatternIter> OpenLinePositions(PatternList& l, bool allLines, bool& anyChained) {
  std::vector<PatternIter> open;
  anyChained = false;
  CBRCoordinate s{0, 0}, e{0, 0};
  for (PatternIter it = l.begin(); it != l.end(); ++it) {
    const CBRLine* line = it->GetLine();
    if (!line || !IsLineKind(it->m_kind)) continue;
    if (line->m_next) anyChained = true;
    if (line->m_points.empty()) continue;
    if (allLines) {
      open.push_back(it);
      continue;
    }
    if (line->m_command == "PU") {
      s = line->m_points.front();
      continue;
    }
    if (line->m_command == "PD") {
      e = line->m_points.back();
    } else if (line->m_command == "PUPD") {
      s = line->m_points.front();
      e = line->m_points.back();
    }
    if (s != e) open.push_back(it);
  }
  return open;
}


}  // namespace

std::vector<CBRPattern*> CollectOpenLines(CBRHPGLFile& file, PatternList* list, bool allLines) {
  bool anyChained = false;
  std::vector<CBRPattern*> open;
  for (PatternIter it : OpenLinePositions(file.List(list), allLines, anyChained)) open.push_back(&*it);
  return open;
}

void CollectOpenEnds(const std::vector<CBRPattern*>& openLines, ChainTable& table, std::size_t& count,
                     const PassLimits& limits) {
  count = 0;
  CBRCoordinate s{0, 0}, e{0, 0};
  for (const CBRPattern* p : openLines) {
    const CBRLine* line = p->GetLine();
    if (!line) continue;
    if (line->m_command == "PU") {
      if (!line->m_points.empty()) s = line->m_points.front();
      continue;
    }
    if (line->m_command == "PD" && !line->m_points.empty()) {
      e = line->m_points.back();
    } else if (line->m_command == "PUPD" && !line->m_points.empty()) {
      s = line->m_points.front();
      e = line->m_points.back();
    }
    if (IsNear(s, e)) continue;
    if (count >= limits.openEndRecords || !table.Set(count, {s.x, s.y, e.x, e.y})) break;
    ++count;
  }
}

int CountEndMatches(const std::vector<CBRPattern*>& openLines, CBRCoordinate point, std::size_t k,
                    const PassLimits& limits) {
  // One question at one place: the plain walk is the fast form here.
  std::vector<int*> found;
  for (std::size_t pos = k + 1; pos <= openLines.size(); ++pos) {
    CBRPattern& p = *openLines[pos - 1];
    if (!IsPupd(p) || p.GetLine()->m_points.empty()) continue;
    const CBRLine& line = *p.GetLine();
    if (static_cast<int>(found.size()) >= limits.matchesAtOnePlace) break;
    if (p.m_startJoins == 0 && IsNear(line.m_points.front(), point)) found.push_back(&p.m_startJoins);
    if (static_cast<int>(found.size()) >= limits.matchesAtOnePlace) break;
    if (p.m_endJoins == 0 && IsNear(line.m_points.back(), point)) found.push_back(&p.m_endJoins);
  }
  const int n = static_cast<int>(found.size());
  for (int* c : found) *c = n;
  return n;
}

void SetEndJoins(CBRHPGLFile& file, PatternList* list, const PassLimits& limits) {
  const std::vector<CBRPattern*> open = CollectOpenLines(file, list, false);
  EndMatcher matcher(open, limits);
  for (std::size_t k = 1; k <= open.size(); ++k) {
    CBRPattern& p = *open[k - 1];
    if (!IsPupd(p)) continue;
    matcher.Pass(k);
    const CBRLine& line = *p.GetLine();
    if (p.m_startJoins == 0) p.m_startJoins = matcher.Match(line.m_points.front());
    if (p.m_endJoins == 0) p.m_endJoins = matcher.Match(line.m_points.back());
  }
}

void LowerJoinsAt(CBRHPGLFile& file, PatternList* list, int n, CBRCoordinate point) {
  for (CBRPattern& p : file.List(list)) {
    if (!IsPupd(p) || p.GetLine()->m_points.empty()) continue;
    const CBRLine& line = *p.GetLine();
    if (line.m_points.front() == line.m_points.back()) continue;
    bool lowered = false;
    if (p.m_startJoins != 0 && line.m_points.front() == point) {
      --p.m_startJoins;
      lowered = true;
    } else if (p.m_endJoins != 0 && line.m_points.back() == point) {
      --p.m_endJoins;
      lowered = true;
    }
    if (lowered && --n < 1) break;
  }
}

namespace {

void ReleaseDangling(JoinRelease& lines) {
  auto ready = [](const CBRPattern& p) { return (p.m_startJoins != 0) != (p.m_endJoins != 0); };
  ScanUntilStable(lines, ready, [&](std::size_t q, auto& update) {
    CBRPattern& p = lines.Line(q);
    const CBRLine& line = *p.GetLine();
    const bool atStart = p.m_startJoins != 0;
    int& count = atStart ? p.m_startJoins : p.m_endJoins;
    const int c = count;
    count = 0;
    update(q);
    lines.Lower(c, atStart ? line.m_points.front() : line.m_points.back(), update);
  });
}

void ReleaseBridgeLines(JoinRelease& lines) {
  auto ready = [](const CBRPattern& p) { return p.m_startJoins == 2 && p.m_endJoins == 2; };
  ScanUntilStable(lines, ready, [&](std::size_t q, auto& update) {
    CBRPattern& p = lines.Line(q);
    const CBRLine& line = *p.GetLine();
    p.m_endJoins = 0;
    update(q);
    lines.Lower(2, line.m_points.back(), update);
    p.m_startJoins = 0;
    update(q);
    lines.Lower(2, line.m_points.front(), update);
  });
}

}  // namespace

void ReleaseDanglingEnds(CBRHPGLFile& file, PatternList* list) {
  JoinRelease lines(file.List(list));
  ReleaseDangling(lines);
}

void ReleaseBridges(CBRHPGLFile& file, PatternList* list) {
  JoinRelease lines(file.List(list));
  ReleaseBridgeLines(lines);
}

void ProcessOpenLines(CBRHPGLFile& file, PatternList* list, const PassLimits& limits) {
  PatternList& l = file.List(list);
  bool anyChained = false;
  const std::vector<PatternIter> openAt = OpenLinePositions(l, false, anyChained);
  std::vector<CBRPattern*> open;
  open.reserve(openAt.size());
  for (PatternIter it : openAt) open.push_back(&*it);
  std::vector<std::size_t> cutLines;
  {
    ChainTable table(std::max(limits.chainRecords, limits.openEndRecords));
    std::size_t records = 0;
    CollectOpenEnds(open, table, records, limits);

    // Each record cuts the first line of the open list that has a sharp interior vertex at
    // one of its two points; that line leaves the list. A line can only change by being cut,
    // so the lines that could be cut at a point are known beforehand, in list order.
    FlatKeyMap endpoints(2 * records);
    for (std::size_t r = 0; r < records; ++r) {
      endpoints.Insert(PointKey(table.Get(r).Start()), 0);
      endpoints.Insert(PointKey(table.Get(r).End()), 0);
    }
    std::vector<std::pair<uint64_t, int32_t>> sharp;
    std::vector<int64_t> before, after;
    for (std::size_t q = 0; q < open.size(); ++q) {
      const CBRLine* line = open[q]->GetLine();
      if (line->m_next || line->m_points.size() < 3) continue;
      const std::vector<CBRCoordinate>& pts = line->m_points;
      bool neighboursKnown = false;
      for (std::size_t i = 1; i + 1 < pts.size(); ++i) {
        const uint64_t key = PointKey(pts[i]);
        if (endpoints.Find(key) < 0) continue;
        if (!neighboursKnown) {
          DifferingNeighbours(pts, before, after);
          neighboursKnown = true;
        }
        if (SharpAt(pts, i, before, after)) sharp.emplace_back(key, static_cast<int32_t>(q));
      }
    }
    KeyGroups cuttable;
    cuttable.Build(sharp);
    std::vector<uint8_t> taken(open.size(), 0);
    auto firstLeft = [&](CBRCoordinate p) -> int64_t {
      const int64_t g = cuttable.Find(PointKey(p));
      if (g < 0) return -1;
      uint32_t& head = cuttable.Head(g);
      while (head < cuttable.End(g) && taken[static_cast<std::size_t>(cuttable.Item(head))]) ++head;
      return head < cuttable.End(g) ? cuttable.Item(head) : -1;
    };
    for (std::size_t r = 0; r < records; ++r) {
      const ChainRecord rec = table.Get(r);
      const int64_t a = firstLeft(rec.Start()), b = firstLeft(rec.End());
      const int64_t q = a < 0 ? b : (b < 0 ? a : std::min(a, b));
      if (q < 0) continue;
      CutCornersAt(*open[static_cast<std::size_t>(q)]->GetLine(), rec.Start(), rec.End());
      taken[static_cast<std::size_t>(q)] = 1;
      cutLines.push_back(static_cast<std::size_t>(q));
    }
  }
  // Unchaining works on each line alone, so when only this step made chains it is enough to
  // visit the lines it cut.
  if (anyChained) {
    UnchainLines(file, list);
  } else {
    for (std::size_t q : cutLines) UnchainAt(l, openAt[q]);
  }
  SetEndJoins(file, list, limits);
  // Counts only fall while lines are released, so one index of the counted ends serves both.
  JoinRelease lines(l);
  ReleaseDangling(lines);
  ReleaseBridgeLines(lines);
}

// ---- pieces ----

void NumberPieces(CBRHPGLFile& file, PatternList* list, ChainTable& table, std::size_t& count) {
  count = 0;
  table.Clear();
  bool inChain = false;
  if (!table.Set(0, kChainCleared)) return;
  for (CBRPattern& p : file.List(list)) {
    if (!IsPupd(p) || p.GetLine()->m_points.empty()) continue;
    CBRLine& line = *p.GetLine();
    const CBRCoordinate s = line.m_points.front(), e = line.m_points.back();
    const bool closed = IsNear(s, e);
    const ChainRecord own{s.x, s.y, e.x, e.y};
    if (closed) {
      if (inChain) ++count;
      if (!table.Set(count, own)) break;
      p.m_pieceId = static_cast<int>(count) + 1;
      ++count;
      inChain = false;
      if (!table.Set(count, kChainCleared)) break;
      continue;
    }
    if (p.m_startJoins == 0 || p.m_endJoins == 0) continue;
    if (!inChain) {
      if (!table.Set(count, own)) break;
      p.m_pieceId = static_cast<int>(count) + 1;
      inChain = true;
      continue;
    }
    ChainRecord rec = table.Get(count);
    if (rec.Start() == s) {
      line.Reverse();
      rec.sx = e.x, rec.sy = e.y;
    } else if (rec.Start() == e) {
      rec.sx = s.x, rec.sy = s.y;
    } else if (rec.End() == s) {
      rec.ex = e.x, rec.ey = e.y;
    } else if (rec.End() == e) {
      line.Reverse();
      rec.ex = s.x, rec.ey = s.y;
    } else {
      ++count;
      rec = own;
    }
    if (!table.Set(count, rec)) break;
    p.m_pieceId = static_cast<int>(count) + 1;
    if (rec.Start() == rec.End() && rec != kChainCleared) {
      ++count;
      inChain = false;
      if (!table.Set(count, kChainCleared)) break;
    }
  }
  if (count < table.Capacity() && table.Get(count) != kChainCleared) ++count;
}

void ReversePiece(CBRHPGLFile& file, PatternList* list, int piece) {
  PatternList& l = file.List(list);
  for (PatternIter it = l.begin(); it != l.end(); ++it)
    if (it->m_pieceId == piece) ReverseElement(l, it);
}

void RenumberPiece(CBRHPGLFile& file, PatternList* list, int from, int to) {
  for (CBRPattern& p : file.List(list))
    if (p.m_pieceId == from) p.m_pieceId = to;
}

void ChainSegments(CBRHPGLFile& file, PatternList* list, ChainTable& table, std::size_t count) {
  PatternList& l = file.List(list);
  if (count == 0) return;
  const int last = static_cast<int>(count);
  std::vector<std::vector<PatternIter>> members(count + 1);
  for (PatternIter it = l.begin(); it != l.end(); ++it)
    if (it->m_pieceId >= 1 && it->m_pieceId <= last) members[static_cast<std::size_t>(it->m_pieceId)].push_back(it);

  // Open records by the cells of their ends. Entries go stale when a record's ends move or it
  // is merged away; every candidate is tested on its current ends, and a record's current
  // ends are always entered, so no meeting is missed.
  FlatKeyMap cellIds(2 * count);
  std::vector<std::vector<int>> cells;
  auto enter = [&](int p) {
    const ChainRecord& r = table.Piece(p);
    const uint64_t a = PackPoint(NearCell(r.sx), NearCell(r.sy));
    const uint64_t b = PackPoint(NearCell(r.ex), NearCell(r.ey));
    for (int k = 0; k < (a == b ? 1 : 2); ++k) {
      const uint32_t id = cellIds.Insert(k == 0 ? a : b, static_cast<uint32_t>(cells.size()));
      if (id == cells.size()) cells.emplace_back();
      std::vector<int>& c = cells[id];  // kept ascending, each record once
      auto at = std::lower_bound(c.begin(), c.end(), p);
      if (at == c.end() || *at != p) c.insert(at, p);
    }
  };
  for (int p = 1; p <= last; ++p)
    if (!RecordClosed(table.Piece(p))) enter(p);

  auto meetsRecord = [](const ChainRecord& a, const ChainRecord& b) {
    return IsNear(a.Start(), b.Start()) || IsNear(a.Start(), b.End()) || IsNear(a.End(), b.Start()) ||
           IsNear(a.End(), b.End());
  };
  // The smallest open record j > after that meets record i's current ends.
  auto nextMeeting = [&](int i, int after) {
    const ChainRecord ri = table.Piece(i);
    int best = 0;
    for (CBRCoordinate q : {ri.Start(), ri.End()}) {
      ForEachNearCell(q, [&](uint64_t key) {
        const int64_t id = cellIds.Find(key);
        if (id < 0) return;
        std::vector<int>& c = cells[static_cast<std::size_t>(id)];
        std::size_t skipped = 0;
        for (auto r = std::upper_bound(c.begin(), c.end(), after); r != c.end(); ++r) {
          const int j = *r;
          if (best != 0 && j >= best) break;
          const ChainRecord& rj = table.Piece(j);
          if (rj == kChainCleared) {  // merged away for good
            ++skipped;
            continue;
          }
          if (RecordClosed(rj)) continue;
          if (meetsRecord(ri, rj)) {
            best = j;
            break;
          }
        }
        // Records merged away pile up behind the scan; drop them once they are many.
        if (skipped > 8 && skipped * 4 > c.size())
          c.erase(std::remove_if(c.begin(), c.end(), [&](int j) { return table.Piece(j) == kChainCleared; }),
                  c.end());
      });
    }
    return best;
  };

  auto reverse = [&](int p) {
    for (PatternIter it : members[static_cast<std::size_t>(p)]) ReverseElement(l, it);
  };
  auto renumber = [&](int from, int to) {
    std::vector<PatternIter>& src = members[static_cast<std::size_t>(from)];
    std::vector<PatternIter>& dst = members[static_cast<std::size_t>(to)];
    for (PatternIter it : src) it->m_pieceId = to;
    if (dst.size() < src.size()) dst.swap(src);
    dst.insert(dst.end(), src.begin(), src.end());
    src.clear();
    src.shrink_to_fit();
  };

  // Full passes until one merges nothing. A record whose ends stayed as they were and that
  // meets no record with a higher number whose ends moved found nothing in the last pass and
  // finds nothing in the next (records above it change only in their own turn, after its
  // scan), so each pass after the first visits only the records that merged and those that
  // meet one of them from below.
  std::vector<int> order;
  for (int p = 1; p <= last; ++p) order.push_back(p);
  std::vector<int> merged;
  while (!order.empty()) {
    merged.clear();
    for (int i : order) {
      if (RecordClosed(table.Piece(i))) continue;
      bool any = false;
      for (int j = nextMeeting(i, i); j != 0; j = nextMeeting(i, j)) {
        ChainRecord& ri = table.Piece(i);
        ChainRecord& rj = table.Piece(j);
        if (IsNear(ri.Start(), rj.Start())) {
          reverse(j);
          ri.sx = rj.ex, ri.sy = rj.ey;
        } else if (IsNear(ri.Start(), rj.End())) {
          ri.sx = rj.sx, ri.sy = rj.sy;
        } else if (IsNear(ri.End(), rj.Start())) {
          ri.ex = rj.ex, ri.ey = rj.ey;
        } else {
          reverse(j);
          ri.ex = rj.sx, ri.ey = rj.sy;
        }
        renumber(j, i);
        rj = kChainCleared;
        enter(i);
        any = true;
      }
      if (any) merged.push_back(i);
    }
    order = merged;
    for (int d : merged) {
      const ChainRecord rd = table.Piece(d);
      for (CBRCoordinate q : {rd.Start(), rd.End()}) {
        ForEachNearCell(q, [&](uint64_t key) {
          const int64_t id = cellIds.Find(key);
          if (id < 0) return;
          for (int p : cells[static_cast<std::size_t>(id)]) {
            if (p >= d) break;
            const ChainRecord& rp = table.Piece(p);
            if (!RecordClosed(rp) && meetsRecord(rp, rd)) order.push_back(p);
          }
        });
      }
    }
    std::sort(order.begin(), order.end());
    order.erase(std::unique(order.begin(), order.end()), order.end());
  }
}

bool PieceLengthAtLeast(CBRHPGLFile& file, PatternList* list, int piece, int millimetres) {
  float total = 0.0f;
  for (const CBRPattern& p : file.List(list))
    if (p.m_pieceId == piece && p.IsLine()) total += p.GetLine()->GetLength();
  return total >= static_cast<float>(millimetres) * kUnitsPerMm;
}

void MarkPieceOuter(CBRHPGLFile& file, PatternList* list, int piece) {
  PatternList& l = file.List(list);
  Box box;
  for (const CBRPattern& p : l)
    if (p.m_pieceId == piece && p.IsLine()) box.Add(*p.GetLine());
  for (CBRPattern& p : l) {
    if (p.m_pieceId != piece || !p.IsLine()) continue;
    p.m_kind = kKindOuterContour;
    g_outerContourBoxes.push_back({piece, box.minX, box.minY, box.maxX, box.maxY});
  }
}

void MarkPieceInner(CBRHPGLFile& file, PatternList* list, int piece) {
  for (CBRPattern& p : file.List(list))
    if (p.m_pieceId == piece && p.IsLine()) p.m_kind = kKindInnerContour;
}

void DropNestedPieces(CBRHPGLFile& file, PatternList* list, ChainTable& table, std::size_t count,
                      const PassLimits& limits) {
  DropNested(table, count, CollectPieceStats(file.List(list), count).boxes, limits);
}

namespace {

void DropNested(ChainTable& table, std::size_t count, const std::vector<Box>& pieceBoxes,
                const PassLimits& limits) {
  struct Entry {
    int piece;
    Box box;
  };
  std::vector<Entry> boxes;
  for (std::size_t p = 1; p <= count && boxes.size() < limits.nestedBoxes; ++p) {
    const ChainRecord& r = table.Piece(static_cast<int>(p));
    if (r == kChainCleared || !RecordClosed(r) || !pieceBoxes[p].valid) continue;
    boxes.push_back({static_cast<int>(p), pieceBoxes[p]});
  }
  if (boxes.size() < 2) return;

  // A box is dropped when another box holds it, unless the two are equal and it comes first:
  // the pairwise test drops exactly these, whatever the order of its pairs. Any box that holds
  // box k holds k's lower corner, so it is found in the grid cell of that corner (or among the
  // few boxes too big for the grid).
  std::vector<int64_t> sizes;
  sizes.reserve(boxes.size());
  for (const Entry& e : boxes)
    sizes.push_back(std::max(int64_t{e.box.maxX} - e.box.minX, int64_t{e.box.maxY} - e.box.minY));
  std::nth_element(sizes.begin(), sizes.begin() + static_cast<std::ptrdiff_t>(sizes.size() / 2), sizes.end());
  const int64_t cell = std::max<int64_t>(64, sizes[sizes.size() / 2]);
  auto cellOf = [cell](int64_t v) { return v >= 0 ? v / cell : -((-v + cell - 1) / cell); };
  constexpr int64_t kMaxCellsPerBox = 64;
  FlatKeyMap cellIds(boxes.size() * 4);
  std::vector<std::vector<uint32_t>> cells;
  std::vector<uint32_t> big;
  for (uint32_t k = 0; k < boxes.size(); ++k) {
    const Box& b = boxes[k].box;
    const int64_t x0 = cellOf(b.minX), x1 = cellOf(b.maxX), y0 = cellOf(b.minY), y1 = cellOf(b.maxY);
    if ((x1 - x0 + 1) * (y1 - y0 + 1) > kMaxCellsPerBox) {
      big.push_back(k);
      continue;
    }
    for (int64_t cx = x0; cx <= x1; ++cx) {
      for (int64_t cy = y0; cy <= y1; ++cy) {
        const uint32_t id = cellIds.Insert(PackPoint(cx, cy), static_cast<uint32_t>(cells.size()));
        if (id == cells.size()) cells.emplace_back();
        cells[id].push_back(k);
      }
    }
  }
  auto holds = [&](uint32_t m, uint32_t k) {
    if (m == k || !boxes[k].box.Inside(boxes[m].box)) return false;
    return !boxes[k].box.SameAs(boxes[m].box) || m < k;
  };
  std::vector<uint32_t> dropped;
  for (uint32_t k = 0; k < boxes.size(); ++k) {
    const Box& b = boxes[k].box;
    bool held = false;
    const int64_t id = cellIds.Find(PackPoint(cellOf(b.minX), cellOf(b.minY)));
    if (id >= 0)
      for (uint32_t m : cells[static_cast<std::size_t>(id)])
        if ((held = holds(m, k))) break;
    for (std::size_t i = 0; !held && i < big.size(); ++i) held = holds(big[i], k);
    if (held) dropped.push_back(k);
  }
  for (uint32_t k : dropped) table.Piece(boxes[k].piece) = kChainCleared;
}

}  // namespace

void ClassifyPieces(CBRHPGLFile& file, PatternList* list, ChainTable& table, std::size_t count,
                    const PassLimits& limits) {
  // Kinds change nothing in the boxes, lengths or members, so one walk serves both steps.
  const PieceStats stats = CollectPieceStats(file.List(list), count);
  DropNested(table, count, stats.boxes, limits);
  for (std::size_t p = 1; p <= count; ++p) {
    const ChainRecord& r = table.Piece(static_cast<int>(p));
    const bool cleared = r == kChainCleared;
    if (!stats.longEnough[p]) continue;
    if (!cleared && RecordClosed(r)) {
      const Box& b = stats.boxes[p];
      for (CBRPattern* e : stats.lines[p]) {
        e->m_kind = kKindOuterContour;
        g_outerContourBoxes.push_back({static_cast<int>(p), b.minX, b.minY, b.maxX, b.maxY});
      }
    } else if (cleared) {
      for (CBRPattern* e : stats.lines[p]) e->m_kind = kKindInnerContour;
    }
  }
}

void RunPiecePasses(CBRHPGLFile& file, PatternList* list, const PassLimits& limits, ChainTable& table,
                    std::size_t& count) {
  ProcessOpenLines(file, list, limits);
  count = 0;
  NumberPieces(file, list, table, count);
  ChainSegments(file, list, table, count);
  ClassifyPieces(file, list, table, count, limits);
}

void RunPiecePasses(CBRHPGLFile& file, PatternList* list, const PassLimits& limits) {
  ChainTable table(limits.chainRecords);
  std::size_t count = 0;
  RunPiecePasses(file, list, limits, table, count);
}

void RunLoadPasses(CBRHPGLFile& file, PatternList* list, const PassLimits& limits, ChainTable& table,
                   std::size_t& count) {
  // Records left from the file opened before must not classify this file's contours.
  g_outerContourBoxes.clear();
  RunLoadCleanupPasses(file, list);
  RunPiecePasses(file, list, limits, table, count);
}

void RunLoadPasses(CBRHPGLFile& file, PatternList* list, const PassLimits& limits) {
  ChainTable table(limits.chainRecords);
  std::size_t count = 0;
  RunLoadPasses(file, list, limits, table, count);
}
