// Contour classification after piece recognition: closed lines become inner contours, lines
// inside an outer piece's outline become inner ones and lines reaching outside it outer ones,
// and contours get a cutting direction and, on request, the knife. The nesting test looks up
// the lines whose ends lie in a piece's box in a grid, so big markers stay close to linear.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "model/knife/ContourGeometry.h"
#include "model/passes/PassIndex.h"
#include "model/passes/PassPieces.h"
#include "model/plot/PlotModel.h"

namespace {

struct Box {
  int32_t minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool Contains(CBRCoordinate p) const {
    return p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY;
  }
};

// One line element of the list, with the PU line just before it (for PD lines).
struct LineEntry {
  CBRPattern* pattern = nullptr;
  const CBRLine* moveBefore = nullptr;
};

// Buckets of line indices by the cell of their first point; each bucket keeps list order. The
// cells of one grid row lie side by side, so a query walks each row of its box as one run of
// slots. A line taken out (settled for good) is passed over at no cost: skip pointers, shortened
// as they are followed, lead to the next slot still in and to the next row with a line still
// in, so a query costs the rows and lines still in, not the cells of its box.
class EndGrid {
 public:
  void Build(const std::vector<LineEntry>& lines, const std::vector<std::size_t>& members) {
    if (members.empty()) return;
    int64_t minX = INT64_MAX, minY = INT64_MAX, maxX = INT64_MIN, maxY = INT64_MIN;
    for (std::size_t i : members) {
      const CBRCoordinate p = lines[i].pattern->GetLine()->m_points.front();
      minX = std::min<int64_t>(minX, p.x);
      maxX = std::max<int64_t>(maxX, p.x);
      minY = std::min<int64_t>(minY, p.y);
      maxY = std::max<int64_t>(maxY, p.y);
    }
    m_originX = minX;
    m_originY = minY;
    const int64_t side = static_cast<int64_t>(std::ceil(std::sqrt(static_cast<double>(members.size()))));
    m_cellW = std::max<int64_t>(1, (maxX - minX) / side + 1);
    m_cellH = std::max<int64_t>(1, (maxY - minY) / side + 1);
    m_cols = (maxX - minX) / m_cellW + 1;
    m_rows = (maxY - minY) / m_cellH + 1;
    m_start.assign(static_cast<std::size_t>(m_cols * m_rows + 1), 0);
    for (std::size_t i : members) ++m_start[Cell(lines[i]) + 1];
    for (std::size_t c = 1; c < m_start.size(); ++c) m_start[c] += m_start[c - 1];
    m_items.resize(members.size());
    std::vector<std::size_t> fill(m_start.begin(), m_start.end() - 1);
    m_slotOf.assign(lines.size(), kNoSlot);
    for (std::size_t i : members) {
      const std::size_t slot = fill[Cell(lines[i])]++;
      m_items[slot] = i;
      m_slotOf[i] = slot;
    }
    m_next.resize(m_items.size() + 1);
    for (std::size_t k = 0; k < m_next.size(); ++k) m_next[k] = k;
    m_rowLeft.assign(static_cast<std::size_t>(m_rows), 0);
    for (std::size_t i : members) ++m_rowLeft[RowOf(lines[i])];
    m_nextRow.resize(static_cast<std::size_t>(m_rows) + 1);
    for (std::size_t r = 0; r < m_nextRow.size(); ++r)
      m_nextRow[r] = r < m_rowLeft.size() && m_rowLeft[r] == 0 ? r + 1 : r;
    m_rowOfSlot.resize(m_items.size());
    for (std::size_t k = 0; k < m_items.size(); ++k) m_rowOfSlot[k] = RowOf(lines[m_items[k]]);
  }

  // Later queries no longer visit line i.
  void Remove(std::size_t i) {
    if (i >= m_slotOf.size() || m_slotOf[i] == kNoSlot) return;
    const std::size_t slot = m_slotOf[i];
    m_slotOf[i] = kNoSlot;
    m_next[slot] = slot + 1;
    const std::size_t row = m_rowOfSlot[slot];
    if (--m_rowLeft[row] == 0) m_nextRow[row] = row + 1;
  }

  // Indices of lines whose first point may lie in the box, in no particular order.
  template <typename Visit>
  void Query(const Box& box, Visit&& visit) const {
    if (m_items.empty()) return;
    const int64_t c0 = std::max<int64_t>(0, (box.minX - m_originX) / m_cellW);
    const int64_t c1 = std::min<int64_t>(m_cols - 1, FloorDiv(box.maxX - m_originX, m_cellW));
    const int64_t r0 = std::max<int64_t>(0, (box.minY - m_originY) / m_cellH);
    const int64_t r1 = std::min<int64_t>(m_rows - 1, FloorDiv(box.maxY - m_originY, m_cellH));
    if (r0 > r1 || c0 > c1) return;
    for (std::size_t r = Next(m_nextRow, static_cast<std::size_t>(r0)); r <= static_cast<std::size_t>(r1);
         r = Next(m_nextRow, r + 1)) {
      const std::size_t begin = m_start[r * static_cast<std::size_t>(m_cols) + static_cast<std::size_t>(c0)];
      const std::size_t end = m_start[r * static_cast<std::size_t>(m_cols) + static_cast<std::size_t>(c1) + 1];
      for (std::size_t k = Next(m_next, begin); k < end; k = Next(m_next, k + 1)) visit(m_items[k]);
    }
  }

 private:
  static constexpr std::size_t kNoSlot = SIZE_MAX;
  static int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
  // The first entry at or after k that is still in (the last entry, a stop, when none).
  static std::size_t Next(std::vector<std::size_t>& next, std::size_t k) {
    std::size_t root = k;
    while (next[root] != root) root = next[root];
    while (next[k] != root) {
      const std::size_t up = next[k];
      next[k] = root;
      k = up;
    }
    return root;
  }
  std::size_t RowOf(const LineEntry& e) const {
    return static_cast<std::size_t>((e.pattern->GetLine()->m_points.front().y - m_originY) / m_cellH);
  }
  std::size_t Cell(const LineEntry& e) const {
    const CBRCoordinate p = e.pattern->GetLine()->m_points.front();
    return static_cast<std::size_t>(((p.y - m_originY) / m_cellH) * m_cols + (p.x - m_originX) / m_cellW);
  }
  int64_t m_originX = 0, m_originY = 0, m_cellW = 1, m_cellH = 1, m_cols = 0, m_rows = 0;
  std::vector<std::size_t> m_start;
  std::vector<std::size_t> m_items;
  std::vector<std::size_t> m_slotOf;
  std::vector<std::size_t> m_rowOfSlot;
  std::vector<std::size_t> m_rowLeft;
  // Followed by const queries, shortened as they go.
  mutable std::vector<std::size_t> m_next;
  mutable std::vector<std::size_t> m_nextRow;
};

uint64_t PieceKey(int piece) { return static_cast<uint32_t>(piece); }

bool IsContourKind(int kind) { return kind == kKindOuterContour || kind == kKindInnerContour; }

Box LineBox(const CBRLine& line) {
  Box b;
  line.GetMinCorner(b.minX, b.minY);
  line.GetMaxCorner(b.maxX, b.maxY);
  return b;
}

void Merge(Box& into, const Box& b) {
  into.minX = std::min(into.minX, b.minX);
  into.minY = std::min(into.minY, b.minY);
  into.maxX = std::max(into.maxX, b.maxX);
  into.maxY = std::max(into.maxY, b.maxY);
}

}  // namespace

void CBRHPGLFile::MarkClosedContours(PatternList* list) {
  CBRPattern* previous = nullptr;
  for (CBRPattern& pattern : List(list)) {
    if (!pattern.IsLine()) continue;
    const CBRLine& line = *pattern.GetLine();
    if (!line.m_points.empty()) {
      if (line.m_command == "PUPD") {
        if (line.m_points.front() == line.m_points.back() && pattern.m_kind != kKindOuterContour)
          pattern.m_kind = kKindInnerContour;
      } else if (line.m_command == "PD" && previous && previous->IsMoveLine() &&
                 !previous->GetLine()->m_points.empty()) {
        const bool closed = previous->GetLine()->m_points.back() == line.m_points.back();
        if (closed && pattern.m_kind != kKindOuterContour &&
            previous->m_kind == kKindOuterContour) {
          previous->m_kind = kKindInnerContour;
          pattern.m_kind = kKindInnerContour;
        }
      }
    }
    previous = &pattern;
  }
}

void CBRHPGLFile::ClassifyContours(PatternList* list) {
  // One box per outer piece: the first record of each piece number stands.
  {
    FlatKeyMap seen(g_outerContourBoxes.size());
    std::vector<OuterContourBox> unique;
    for (const OuterContourBox& r : g_outerContourBoxes) {
      const std::size_t before = seen.Size();
      seen.Insert(PieceKey(r.pieceId), 0);
      if (seen.Size() > before) unique.push_back(r);
    }
    g_outerContourBoxes.swap(unique);
  }

  std::vector<LineEntry> lines;
  const CBRLine* lastLine = nullptr;
  for (CBRPattern& pattern : List(list)) {
    if (!pattern.IsLine()) continue;
    const CBRLine* move = lastLine && lastLine->m_command == "PU" ? lastLine : nullptr;
    lines.push_back({&pattern, move});
    lastLine = pattern.GetLine();
  }

  // Pieces by dense number: their lines in list order (lineStart/pieceLines) and their boxes.
  FlatKeyMap pieceIndex(lines.size());
  std::vector<uint32_t> pieceOf(lines.size());
  std::vector<std::size_t> lineStart(1, 0);
  std::vector<Box> pieceBoxes;
  std::vector<char> hasBox;
  std::vector<std::size_t> candidates;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const CBRPattern& p = *lines[i].pattern;
    const CBRLine& line = *p.GetLine();
    const uint32_t piece = pieceIndex.Insert(PieceKey(p.m_pieceId), static_cast<uint32_t>(pieceBoxes.size()));
    if (piece == pieceBoxes.size()) {
      pieceBoxes.emplace_back();
      hasBox.push_back(0);
      lineStart.push_back(0);
    }
    pieceOf[i] = piece;
    ++lineStart[piece + 1];
    if (line.m_points.empty()) continue;
    if (!hasBox[piece]) {
      pieceBoxes[piece] = LineBox(line);
      hasBox[piece] = 1;
    } else {
      Merge(pieceBoxes[piece], LineBox(line));
    }
    if (IsContourKind(p.m_kind)) candidates.push_back(i);
  }
  for (std::size_t k = 1; k < lineStart.size(); ++k) lineStart[k] += lineStart[k - 1];
  std::vector<std::size_t> pieceLines(lines.size());
  {
    std::vector<std::size_t> fill(lineStart.begin(), lineStart.end() - 1);
    for (std::size_t i = 0; i < lines.size(); ++i) pieceLines[fill[pieceOf[i]]++] = i;
  }
  EndGrid grid;
  grid.Build(lines, candidates);

  std::vector<char> settled(lines.size(), 0);
  std::vector<std::size_t> hits;
  ContourOutline outline;
  // Records appended below are not visited: each element is judged against the pieces that
  // were outer contours when the pass began.
  const std::size_t boxCount = g_outerContourBoxes.size();
  for (std::size_t b = 0; b < boxCount; ++b) {
    const OuterContourBox record = g_outerContourBoxes[b];
    const Box box{record.minX, record.minY, record.maxX, record.maxY};
    const int64_t piece = pieceIndex.Find(PieceKey(record.pieceId));
    if (piece < 0) continue;
    const std::size_t* ownBegin = pieceLines.data() + lineStart[static_cast<std::size_t>(piece)];
    const std::size_t* ownEnd = pieceLines.data() + lineStart[static_cast<std::size_t>(piece) + 1];

    double sum = 0.0;
    outline.Clear();
    for (const std::size_t* i = ownBegin; i != ownEnd; ++i)
      outline.AddLine(*lines[*i].pattern->GetLine(), lines[*i].moveBefore);
    outline.Finish();
    sum = outline.ShoelaceSum();
    const int tag = DirectionTagOfSum(sum);
    for (const std::size_t* i = ownBegin; i != ownEnd; ++i) lines[*i].pattern->m_directionTag = tag;

    hits.clear();
    grid.Query(box, [&](std::size_t i) {
      const CBRPattern& p = *lines[i].pattern;
      if (settled[i] || p.m_pieceId == record.pieceId || !IsContourKind(p.m_kind)) return;
      const CBRLine& line = *p.GetLine();
      if (box.Contains(line.m_points.front()) && box.Contains(line.m_points.back())) hits.push_back(i);
    });
    std::sort(hits.begin(), hits.end());

    for (std::size_t i : hits) {
      CBRPattern& p = *lines[i].pattern;
      const CBRLine& line = *p.GetLine();
      bool outside = false;
      if (line.m_points.front() != line.m_points.back()) {
        outside = !IsPointInContour(outline, line.m_points.front()) ||
                  !IsPointInContour(outline, line.m_points.back());
      } else {
        for (const CBRCoordinate& s : ContourSamplePoints(line)) {
          if (!IsPointInContour(outline, s)) {
            outside = true;
            break;
          }
        }
      }
      if (outside) {
        p.m_kind = kKindOuterContour;
        const Box pb = p.m_pieceId != 0 ? pieceBoxes[pieceOf[i]] : LineBox(line);
        g_outerContourBoxes.push_back({p.m_pieceId, pb.minX, pb.minY, pb.maxX, pb.maxY});
      } else {
        p.m_kind = kKindInnerContour;
        settled[i] = 1;
        grid.Remove(i);
      }
    }
  }
}

void CBRHPGLFile::SetLineDirection(PatternList* list, int wantedTag) {
  for (CBRPattern& pattern : List(list)) {
    if (!pattern.IsLine()) continue;
    CBRLine& line = *pattern.GetLine();
    const std::vector<CBRCoordinate>& pts = line.m_points;
    if (pts.size() < 2) continue;
    if (pts.front() == pts.back() && pts.size() - 1 >= 3) {
      const std::size_t n = pts.size() - 1;  // the vertices, without the repeated last point
      double sum = 0.0;
      for (std::size_t k = 0; k < n; ++k) {
        const CBRCoordinate a = pts[k], b = pts[(k + 1) % n];
        sum += (static_cast<double>(b.x) - a.x) * (static_cast<double>(b.y) + a.y);
      }
      pattern.m_directionTag = DirectionTagOfSum(sum);
    }
    if (pattern.m_directionTag != wantedTag) {
      pattern.m_directionTag = wantedTag;
      line.Reverse();
    }
  }
}

void CBRHPGLFile::ReverseCutLines(PatternList* list, int tag) {
  for (CBRPattern& pattern : List(list)) {
    if (!pattern.IsLine() || pattern.GetLine()->m_pen != 4 || pattern.m_directionTag == tag) continue;
    CBRLine& line = *pattern.GetLine();
    line.Reverse();
    pattern.m_directionTag = tag;
    // A knife line given a direction is cut as a closed path (intended: the operator's
    // direction commands act on contours).
    if (line.m_points.size() > 1 && line.m_points.back() != line.m_points.front())
      line.AddPoint(line.m_points.front().x, line.m_points.front().y);
  }
}

void CBRHPGLFile::SetOuterContourPen(PatternList* list, int pen) {
  for (CBRPattern& pattern : List(list))
    if (pattern.m_kind == kKindOuterContour)
      if (CBRLine* line = pattern.GetLine()) line->m_pen = pen;
}
