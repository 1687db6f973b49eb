// The model's drawing into a recording canvas, its hit tests and the grid over a list. Points
// and tolerances are in the units of the list given: the view hands its display copy, whose
// units are device pixels.
#include "model/plot/PlotDraw.h"

#include <algorithm>
#include <cmath>

// ---- DrawRect ----

DrawRect DrawRect::Spanning(CBRCoordinate a, CBRCoordinate b) {
  // The corners may come in any order: (9,2) and (4,7) give left 4, top 2, right 9, bottom 7.
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

void DrawRect::Include(CBRCoordinate p) {
  // The first point replaces an empty rectangle outright, so its old bounds take no part in the
  // min and max below.
  if (Empty()) {
    *this = {p.x, p.y, p.x, p.y};
    return;
  }
  left = std::min(left, p.x);
  right = std::max(right, p.x);
  top = std::min(top, p.y);
  bottom = std::max(bottom, p.y);
}

// ---- DrawList ----

void DrawList::Clear() {
  // Items refer to points and texts by index, so the three arrays are emptied together. The clip
  // rectangle is left as it was.
  m_items.clear();
  m_points.clear();
  m_texts.clear();
  m_open = false;
}

// The item records where its points start in the shared m_points; AddPoint then raises its count.
// The points of one polyline must therefore stay contiguous, and nothing else may append to
// m_points while it is open.
void DrawList::BeginPolyline(ColorRef color) {
  if (m_open) EndPolyline();
  Item item;
  item.kind = Kind::Polyline;
  item.color = color;
  item.first = static_cast<uint32_t>(m_points.size());
  m_items.push_back(item);
  m_open = true;
  m_pending = false;
}

// Call only between BeginPolyline and EndPolyline, because the point is added to the last item.
void DrawList::AddPoint(CBRCoordinate p) {
  Item& item = m_items.back();
  if (item.count > 0) {
    // The comparison is with the last stored point, not the last one given, so small steps add up:
    // after a stored (0,0), (1,0) is held back and (2,0) is stored.
    const CBRCoordinate last = m_points.back();
    // The difference is taken in 64 bits because two 32-bit coordinates can lie further apart than
    // 32 bits hold.
    const int64_t dx = static_cast<int64_t>(p.x) - last.x, dy = static_cast<int64_t>(p.y) - last.y;
    if (dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1) {
      // Within a pixel of the last point: kept back unless the line ends here.
      m_pending = !(p == last);
      // A newer close point replaces the one held back. A return to exactly the stored point
      // leaves nothing pending, since the line already ends there.
      m_pendingPoint = p;
      return;
    }
  }
  // The line goes on past the point held back, so that point is dropped for good.
  m_pending = false;
  m_points.push_back(p);
  ++item.count;
}

void DrawList::EndPolyline() {
  if (!m_open) return;
  m_open = false;
  // The true end is stored even when it is one unit away, so (0,0),(1,0) survives as a two-point
  // line.
  if (m_pending) {
    m_points.push_back(m_pendingPoint);
    ++m_items.back().count;
    m_pending = false;
  }
  // A line left with one point, such as (5,5),(5,5), is taken back out together with its point, so
  // m_points ends where the next item expects to start.
  if (m_items.back().count < 2) {
    m_points.resize(m_items.back().first);
    m_items.pop_back();
  }
}

void DrawList::Polyline(ColorRef color, const std::vector<CBRCoordinate>& points) {
  // The box is built before anything is stored, so a line outside the view leaves no item behind.
  DrawRect box;
  for (const CBRCoordinate& p : points) box.Include(p);
  if (points.size() < 2 || !Visible(box)) return;
  BeginPolyline(color);
  for (const CBRCoordinate& p : points) AddPoint(p);
  EndPolyline();
}

void DrawList::FillRect(ColorRef color, DrawRect rect) {
  if (rect.Empty() || !Visible(rect)) return;
  // An open polyline is closed first, since the two corners stored below would otherwise land
  // among its points. A rectangle that is not visible returns earlier and leaves the polyline
  // open.
  if (m_open) EndPolyline();
  Item item;
  item.kind = Kind::FillRect;
  item.color = color;
  item.first = static_cast<uint32_t>(m_points.size());
  item.count = 2;
  m_points.push_back({rect.left, rect.top});
  m_points.push_back({rect.right, rect.bottom});
  m_items.push_back(item);
}

void DrawList::FillCircle(ColorRef color, CBRCoordinate centre, int32_t radius) {
  const DrawRect box{centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius};
  if (!Visible(box)) return;
  if (m_open) EndPolyline();
  Item item;
  item.kind = Kind::FillCircle;
  item.color = color;
  item.first = static_cast<uint32_t>(m_points.size());
  item.count = 1;
  item.radius = radius;
  m_points.push_back(centre);
  m_items.push_back(item);
}

void DrawList::Text(ColorRef color, CBRCoordinate at, int angleTenths, std::string text) {
  // A text reaches some way from its start whichever way it turns.
  const int32_t reach = 8 * static_cast<int32_t>(text.size()) + 8;
  // The reach counts bytes, not glyphs: 5 bytes give 8 * 5 + 8 = 48 units to each side.
  const DrawRect box{at.x - reach, at.y - reach, at.x + reach, at.y + reach};
  if (!Visible(box)) return;
  if (m_open) EndPolyline();
  Item item;
  item.kind = Kind::Text;
  item.color = color;
  item.first = static_cast<uint32_t>(m_points.size());
  item.count = 1;
  item.angleTenths = angleTenths;
  // This is the index the text gets from the push_back below, so it has to be read before that
  // call.
  item.text = static_cast<uint32_t>(m_texts.size());
  m_points.push_back(at);
  m_texts.push_back(std::move(text));
  m_items.push_back(item);
}

// ---- element geometry ----

void DrawnPath(const CBRPattern& pattern, CBRCoordinate moveStart, std::vector<CBRCoordinate>& path) {
  path.clear();
  const CBRLine* line = pattern.IsLine() ? pattern.GetLine() : nullptr;
  if (!line || line->m_command == "PU" || line->m_points.empty()) return;
  // A "PD" line does not hold its own start; the pen comes from the preceding move, so that point
  // is put in front. Other drawn lines begin with their own first point.
  if (line->m_command == "PD") path.push_back(moveStart);
  path.insert(path.end(), line->m_points.begin(), line->m_points.end());
}

bool IsClosedAt(const CBRPattern& pattern, CBRCoordinate moveStart) {
  const CBRLine* line = pattern.IsLine() ? pattern.GetLine() : nullptr;
  if (!line || line->m_command == "PU" || line->m_points.empty()) return false;
  // Two points are enough here because the start is not among them: a move to (0,0) and then
  // (10,0),(0,0) is closed. The other form below holds its start itself and so needs three.
  if (line->m_command == "PD") return line->m_points.size() >= 2 && line->m_points.back() == moveStart;
  return line->m_points.size() > 2 && line->m_points.back() == line->m_points.front();
}

// The result indexes the colour array given to Draw, which uses entry 2 for selected elements.
int PenColorIndex(int pen) {
  if (pen == 1) return 0;
  if (pen >= 4 && pen <= 6) return 1;
  return 3;
}

namespace {

// Calls visit(a, b, number) for each drawn segment of the element (1 = from the move start to
// the first point of a "PD" line). A path of one point is one segment of length 0.
template <typename Visit>
bool ForEachSegment(const CBRPattern& pattern, CBRCoordinate moveStart, Visit&& visit) {
  // False means the element draws nothing, which HitTest and IntersectsRect report as ignored
  // rather than as a miss.
  const CBRLine* line = pattern.IsLine() ? pattern.GetLine() : nullptr;
  if (!line || line->m_command == "PU" || line->m_points.empty()) return false;
  const std::vector<CBRCoordinate>& pts = line->m_points;
  int number = 1;
  if (line->m_command == "PD") {
    visit(moveStart, pts.front(), number++);
  } else if (pts.size() == 1) {
    // The zero-length segment lets a lone point still be hit, boxed and placed in the grid.
    visit(pts.front(), pts.front(), number);
    return true;
  }
  for (std::size_t i = 1; i < pts.size(); ++i) visit(pts[i - 1], pts[i], number++);
  return true;
}

double DistanceToSegment(CBRCoordinate p, CBRCoordinate a, CBRCoordinate b) {
  const double abx = static_cast<double>(b.x) - a.x, aby = static_cast<double>(b.y) - a.y;
  const double apx = static_cast<double>(p.x) - a.x, apy = static_cast<double>(p.y) - a.y;
  const double len2 = abx * abx + aby * aby;
  // t is the place of p's projection along a to b, and clamping keeps it on the segment. For a
  // (0,0), b (10,0), p (13,4), t is 1.3 and becomes 1, so the distance runs to b: sqrt(9 + 16) =
  // 5. A segment without length uses t = 0, which avoids a division by zero.
  double t = len2 > 0 ? (apx * abx + apy * aby) / len2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  const double dx = apx - t * abx, dy = apy - t * aby;
  return std::sqrt(dx * dx + dy * dy);
}

// Liang-Barsky: does the segment meet the rectangle (bounds included)?
bool SegmentMeetsRect(CBRCoordinate a, CBRCoordinate b, const DrawRect& r) {
  if (r.Contains(a) || r.Contains(b)) return true;
  if (!DrawRect::Spanning(a, b).Intersects(r)) return false;
  const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
  double t0 = 0.0, t1 = 1.0;
  // For side k, the point at t lies on the inner side when p[k] * t <= q[k]. The order is left,
  // right, top, bottom.
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {static_cast<double>(a.x) - r.left, static_cast<double>(r.right) - a.x,
                       static_cast<double>(a.y) - r.top, static_cast<double>(r.bottom) - a.y};
  for (int k = 0; k < 4; ++k) {
    // The segment runs parallel to this side, so it is either inside for its whole length or
    // outside for all of it.
    if (p[k] == 0.0) {
      if (q[k] < 0.0) return false;
      continue;
    }
    const double t = q[k] / p[k];
    // A negative p enters at t and a positive one leaves there. From (0,0) to (10,10) against left
    // 6, right 9, top 1, bottom 3, t0 rises to 0.6 and t1 falls to 0.3, so there is no meeting.
    if (p[k] < 0.0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  return true;
}

}  // namespace

int CBRPattern::HitTest(CBRCoordinate point, CBRCoordinate moveStart, double tolerance,
                        CBRCoordinate& hitPoint, int* segment) const {
  // Starting at the tolerance makes a distance exactly equal to it still a hit.
  double best = tolerance;
  int bestNumber = 0;
  CBRCoordinate bestEnd{};
  const bool drawn = ForEachSegment(*this, moveStart, [&](CBRCoordinate a, CBRCoordinate b, int number) {
    const double d = DistanceToSegment(point, a, b);
    // Once a segment is found, only a strictly nearer one replaces it, so at a shared corner the
    // earlier segment wins.
    if (d <= best && (bestNumber == 0 || d < best)) {
      best = d;
      bestNumber = number;
      bestEnd = b;
    }
  });
  if (!drawn) return kHitIgnored;
  if (bestNumber == 0) return kHitMiss;
  // The reported point is the end of the nearest segment, not the nearest place on it. Both
  // outputs stay untouched on a miss or an ignored element.
  hitPoint = bestEnd;
  if (segment) *segment = bestNumber;
  return kHit;
}

int CBRPattern::IntersectsRect(CBRCoordinate corner1, CBRCoordinate corner2, CBRCoordinate moveStart) const {
  const DrawRect r = DrawRect::Spanning(corner1, corner2);
  bool met = false;
  const bool drawn = ForEachSegment(*this, moveStart, [&](CBRCoordinate a, CBRCoordinate b, int) {
    // The walk cannot be stopped early, so the flag only skips the remaining tests.
    if (!met && SegmentMeetsRect(a, b, r)) met = true;
  });
  if (!drawn) return kHitIgnored;
  return met ? kHit : kHitMiss;
}

// ---- PatternGrid ----

namespace {

constexpr int64_t kMinCell = 64;
constexpr int64_t kCellsPerSide = 512;

DrawRect PathBox(const CBRPattern& pattern, CBRCoordinate moveStart) {
  DrawRect box;
  ForEachSegment(pattern, moveStart, [&](CBRCoordinate a, CBRCoordinate b, int) {
    box.Include(a);
    box.Include(b);
  });
  return box;
}

}  // namespace

void PatternGrid::Build(const PatternList& list) {
  m_entries.clear();
  m_entries.reserve(list.size());
  m_bounds = DrawRect{};
  CBRCoordinate moveStart{};
  int moveIndex = -1;
  for (const CBRPattern& p : list) {
    Entry e;
    // The grid keeps pointers into the list, so the elements must stay in place for as long as the
    // grid is used.
    e.pattern = &p;
    if (p.IsMoveLine()) {
      p.GetLine()->GetFirstPoint(moveStart.x, moveStart.y);
      // This entry is pushed at the end of the loop, so the current size is its own index. A move
      // therefore carries its own index, and the elements after it carry the same one.
      moveIndex = static_cast<int>(m_entries.size());
    }
    e.moveStart = moveStart;
    e.moveIndex = moveIndex;
    e.box = PathBox(p, moveStart);
    if (!e.box.Empty()) {
      m_bounds.Include({e.box.left, e.box.top});
      m_bounds.Include({e.box.right, e.box.bottom});
    }
    m_entries.push_back(e);
  }
  m_originX = m_bounds.Empty() ? 0 : m_bounds.left;
  m_originY = m_bounds.Empty() ? 0 : m_bounds.top;
  const int64_t w = m_bounds.Empty() ? 1 : static_cast<int64_t>(m_bounds.right) - m_bounds.left + 1;
  const int64_t h = m_bounds.Empty() ? 1 : static_cast<int64_t>(m_bounds.bottom) - m_bounds.top + 1;
  // The cell size is rounded up so that neither side exceeds 512 cells. A side of 100000 gives
  // cells of 196 units and 511 of them.
  m_cell = std::max(kMinCell, (std::max(w, h) + kCellsPerSide - 1) / kCellsPerSide);
  m_cols = (w + m_cell - 1) / m_cell;
  m_rows = (h + m_cell - 1) / m_cell;
  m_cells.assign(static_cast<std::size_t>(m_cols * m_rows), {});
  m_seen.assign(m_entries.size(), 0);
  m_stamp = 0;
  // Inserting in rising order keeps each cell's list sorted, which the binary searches in Remove
  // and InsertSorted need.
  for (uint32_t i = 0; i < m_entries.size(); ++i) Insert(i);
}

bool PatternGrid::CellRange(const DrawRect& r, int64_t& c0, int64_t& r0, int64_t& c1, int64_t& r1) const {
  if (r.Empty() || m_cols == 0 || m_rows == 0) return false;
  // Anything outside the bounds (an element edited after the build) lies in the edge cells.
  auto col = [&](int64_t x) { return std::clamp<int64_t>((x - m_originX) / m_cell - (x < m_originX ? 1 : 0), 0, m_cols - 1); };
  // With an origin of 100 and cells of 64, y = 227 gives row 1. Division truncates towards zero,
  // so y = 99 needs the extra step down to -1, which is then clamped to row 0.
  auto row = [&](int64_t y) { return std::clamp<int64_t>((y - m_originY) / m_cell - (y < m_originY ? 1 : 0), 0, m_rows - 1); };
  c0 = col(r.left);
  c1 = col(r.right);
  r0 = row(r.top);
  r1 = row(r.bottom);
  return true;
}

template <typename Visit>
void PatternGrid::CellsOf(uint32_t i, Visit&& visit) const {
  const Entry& e = m_entries[i];
  // Cells are taken from each segment's box rather than the whole element's, so a large outline
  // does not fill its interior. Neighbouring segments can visit the same cell twice, and the
  // callers must allow for that.
  ForEachSegment(*e.pattern, e.moveStart, [&](CBRCoordinate a, CBRCoordinate b, int) {
    int64_t c0, r0, c1, r1;
    if (!CellRange(DrawRect::Spanning(a, b), c0, r0, c1, r1)) return;
    for (int64_t r = r0; r <= r1; ++r)
      for (int64_t c = c0; c <= c1; ++c) visit(static_cast<std::size_t>(r * m_cols + c));
  });
}

void PatternGrid::Insert(uint32_t i) {
  CellsOf(i, [&](std::size_t cell) {
    std::vector<uint32_t>& items = m_cells[cell];
    // Checking the last item is enough, because Build inserts all cells of one index before going
    // on to the next.
    if (items.empty() || items.back() != i) items.push_back(i);
  });
}

void PatternGrid::Remove(uint32_t i) {
  // The cells of the old geometry are not known any more: every cell of the old box holds it
  // at most once.
  int64_t c0, r0, c1, r1;
  // This relies on the stored box still describing the old geometry, so Remove must run before the
  // box is overwritten.
  if (!CellRange(m_entries[i].box, c0, r0, c1, r1)) return;
  for (int64_t r = r0; r <= r1; ++r)
    for (int64_t c = c0; c <= c1; ++c) {
      std::vector<uint32_t>& items = m_cells[static_cast<std::size_t>(r * m_cols + c)];
      auto it = std::lower_bound(items.begin(), items.end(), i);
      if (it != items.end() && *it == i) items.erase(it);
    }
}

// Call this after an element has been edited in place. The bounds and the cell size stay as Build
// set them; geometry outside them goes to the edge cells.
void PatternGrid::Update(std::size_t index) {
  if (index >= m_entries.size()) return;
  const uint32_t i = static_cast<uint32_t>(index);
  Entry& e = m_entries[i];
  Remove(i);
  if (e.pattern->IsMoveLine()) {
    // A changed move moves the start of the elements that follow it, up to the next move.
    CBRCoordinate start{};
    e.pattern->GetLine()->GetFirstPoint(start.x, start.y);
    e.moveStart = start;
    // The next move carries its own index as moveIndex, which ends the run.
    for (std::size_t k = index + 1; k < m_entries.size() && m_entries[k].moveIndex == static_cast<int>(index); ++k) {
      if (m_entries[k].moveStart == start) continue;
      // The order matters: remove by the old box, then change the start and the box, then insert
      // by the new geometry.
      Remove(static_cast<uint32_t>(k));
      m_entries[k].moveStart = start;
      m_entries[k].box = PathBox(*m_entries[k].pattern, start);
      InsertSorted(static_cast<uint32_t>(k));
    }
  }
  e.box = PathBox(*e.pattern, e.moveStart);
  InsertSorted(i);
}

void PatternGrid::InsertSorted(uint32_t i) {
  // Cells keep their indices increasing, as Build made them.
  CellsOf(i, [&](std::size_t cell) {
    std::vector<uint32_t>& items = m_cells[cell];
    auto it = std::lower_bound(items.begin(), items.end(), i);
    // The index may belong in the middle of the list, and a cell visited twice must not hold it
    // twice.
    if (it == items.end() || *it != i) items.insert(it, i);
  });
}

// The result holds candidates: elements that share a cell with the rectangle, each once, though
// they need not touch it. Queries write m_seen and m_stamp even though the method is const, so run
// one at a time on a grid.
void PatternGrid::Query(const DrawRect& rect, std::vector<uint32_t>& out) const {
  out.clear();
  int64_t c0, r0, c1, r1;
  if (!CellRange(rect, c0, r0, c1, r1)) return;
  // A new stamp makes all old marks stale without clearing them. When the counter wraps to 0, the
  // marks are cleared and it restarts at 1, since 0 stands for an entry not yet seen.
  if (++m_stamp == 0) {
    std::fill(m_seen.begin(), m_seen.end(), 0);
    m_stamp = 1;
  }
  for (int64_t r = r0; r <= r1; ++r)
    for (int64_t c = c0; c <= c1; ++c)
      for (uint32_t i : m_cells[static_cast<std::size_t>(r * m_cols + c)]) {
        if (m_seen[i] == m_stamp) continue;
        m_seen[i] = m_stamp;
        out.push_back(i);
      }
  // Cells are walked row by row, so sorting brings back the list order that Draw paints in.
  std::sort(out.begin(), out.end());
}

// ---- CBRHPGLFile::Draw ----

void CBRHPGLFile::Draw(const PatternList* list, const ColorRef colors[6], DrawList& canvas,
                       const DrawOptions* options) const {
  const PatternGrid* grid = options ? options->grid : nullptr;
  const std::vector<uint8_t>* selected = options ? options->selected : nullptr;
  auto colorOf = [&](const CBRPattern& p, std::size_t index) {
    // Selection is looked up by position in the list and overrides the pen colour. Elements beyond
    // the end of the vector count as not selected.
    if (selected && index < selected->size() && (*selected)[index]) return colors[2];
    return colors[PenColorIndex(p.GetPen())];
  };
  auto emit = [&](const CBRPattern& p, CBRCoordinate moveStart, std::size_t index) {
    // The pointer is used unchecked: both callers pass only elements with a non-empty box, and
    // only a drawn line has one.
    const CBRLine* line = p.GetLine();
    canvas.BeginPolyline(colorOf(p, index));
    if (line->m_command == "PD") canvas.AddPoint(moveStart);
    for (const CBRCoordinate& c : line->m_points) canvas.AddPoint(c);
    canvas.EndPolyline();
  };

  if (grid) {
    std::vector<uint32_t> visible;
    // An empty clip means no clipping, so all entries are taken in list order.
    if (canvas.m_clip.Empty()) {
      visible.resize(grid->Size());
      for (uint32_t i = 0; i < visible.size(); ++i) visible[i] = i;
    } else {
      grid->Query(canvas.m_clip, visible);
    }
    // Outer contours wait for the second pass and so are painted over everything else.
    for (int pass = 0; pass < 2; ++pass)
      for (uint32_t i : visible) {
        const CBRPattern& p = grid->At(i);
        if ((p.m_kind == kKindOuterContour) != (pass == 1)) continue;
        if (grid->Box(i).Empty() || !canvas.Visible(grid->Box(i))) continue;
        emit(p, grid->MoveStart(i), i);
      }
    return;
  }

  struct Later {
    const CBRPattern* pattern;
    // The start is copied because moveStart will have moved on by the time the outer contours are
    // drawn.
    CBRCoordinate moveStart;
    std::size_t index;
  };
  std::vector<Later> outer;
  CBRCoordinate moveStart{};
  std::size_t index = 0;
  for (const CBRPattern& p : List(list)) {
    // The index advances for moves and hidden elements too, so it keeps matching the positions in
    // the selection vector.
    const std::size_t i = index++;
    if (p.IsMoveLine()) {
      p.GetLine()->GetFirstPoint(moveStart.x, moveStart.y);
      continue;
    }
    const DrawRect box = PathBox(p, moveStart);
    if (box.Empty() || !canvas.Visible(box)) continue;
    if (p.m_kind == kKindOuterContour) outer.push_back({&p, moveStart, i});
    else emit(p, moveStart, i);
  }
  for (const Later& l : outer) emit(*l.pattern, l.moveStart, l.index);
}
