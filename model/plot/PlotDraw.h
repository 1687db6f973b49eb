// Drawing the element model without a window: the model records what it draws into a list of
// primitives (polylines, fills, dots, texts) that a toolkit adapter paints, and answers hit tests
// of a point or a rectangle against an element's lines. A grid over a list keeps both fast on
// markers of a million points: a paint visits only what the viewport shows, a click only what
// lies under it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/plot/PlotModel.h"

// A rectangle in the drawing's own units, bounds included.
struct DrawRect {
  int32_t left = 0, top = 0, right = -1, bottom = -1;

  static DrawRect Spanning(CBRCoordinate a, CBRCoordinate b);
  bool Empty() const { return right < left || bottom < top; }
  bool Contains(CBRCoordinate p) const { return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom; }
  bool Intersects(const DrawRect& o) const {
    return !Empty() && !o.Empty() && o.left <= right && o.right >= left && o.top <= bottom && o.bottom >= top;
  }
  void Include(CBRCoordinate p);
};

// The recording canvas: primitives in painting order. A polyline's points within one unit (a
// device pixel) of the point kept before them are left out, its last point always kept, so
// the many tiny segments of a marker seen whole cost nothing to paint.
class DrawList {
 public:
  enum class Kind : uint8_t { Polyline, FillRect, FillCircle, Text };
  struct Item {
    Kind kind = Kind::Polyline;
    ColorRef color = 0;
    uint32_t first = 0;  // Polyline: points[first .. first + count); FillRect: two corners;
    uint32_t count = 0;  // FillCircle and Text: one point (centre, or the text's start)
    int32_t radius = 0;  // FillCircle
    int angleTenths = 0; // Text: turn on the screen (y down), clockwise, tenths of a degree
    uint32_t text = 0;   // Text: index into texts
  };

  // Only what meets the clip is recorded (an empty clip records everything).
  DrawRect m_clip;
  std::vector<Item> m_items;
  std::vector<CBRCoordinate> m_points;
  std::vector<std::string> m_texts;

  void Clear();
  bool Visible(const DrawRect& box) const { return m_clip.Empty() || m_clip.Intersects(box); }

  void BeginPolyline(ColorRef color);
  void AddPoint(CBRCoordinate p);
  void EndPolyline();  // a polyline of one point is dropped
  void Polyline(ColorRef color, const std::vector<CBRCoordinate>& points);
  void FillRect(ColorRef color, DrawRect rect);
  void FillCircle(ColorRef color, CBRCoordinate centre, int32_t radius);
  void Text(ColorRef color, CBRCoordinate at, int angleTenths, std::string text);

 private:
  bool m_open = false;
  bool m_pending = false;  // a point within a unit of the last one, kept back
  CBRCoordinate m_pendingPoint{};
};

// Hit test results of CBRPattern::HitTest and CBRPattern::IntersectsRect.
enum HitResult : int { kHitMiss = 0, kHit = 1, kHitIgnored = 2 };

// The lines of one element as painted: a "PD" line from the move start through its points (its
// segment 1 runs from the move start to the first point), any other line through its points.
// Empty for moves, labels, other commands and lines without points.
void DrawnPath(const CBRPattern& pattern, CBRCoordinate moveStart, std::vector<CBRCoordinate>& path);

// Where the knife runs a drawn line: its last point equals its move start ("PD" lines) or its
// first point (other lines), and it has a segment.
bool IsClosedAt(const CBRPattern& pattern, CBRCoordinate moveStart);

// Colour index of an element: pen 1 colour 0, pens 4 to 6 colour 1, other pens colour 3.
int PenColorIndex(int pen);

// A grid of cells over a list, with each element's move start: the list's elements by number
// (index 0 is element 1), their boxes, and the elements whose drawn segments pass each cell.
// The list must outlive the grid and keep its elements (edits in place are fine; call Update).
class PatternGrid {
 public:
  void Build(const PatternList& list);
  // Element index i (from 0) changed in place, with its move start (moves change the start of
  // the line after them: update both).
  void Update(std::size_t i);

  std::size_t Size() const { return m_entries.size(); }
  const CBRPattern& At(std::size_t i) const { return *m_entries[i].pattern; }
  CBRCoordinate MoveStart(std::size_t i) const { return m_entries[i].moveStart; }
  // Index of the move element that gives element i its move start; -1 when none came before.
  int MoveIndex(std::size_t i) const { return m_entries[i].moveIndex; }
  const DrawRect& Box(std::size_t i) const { return m_entries[i].box; }
  const DrawRect& Bounds() const { return m_bounds; }

  // Indices of the elements whose drawn path may meet the rectangle, increasing, each once.
  void Query(const DrawRect& rect, std::vector<uint32_t>& out) const;

 private:
  struct Entry {
    const CBRPattern* pattern = nullptr;
    CBRCoordinate moveStart{};
    int moveIndex = -1;
    DrawRect box;  // of the drawn path
  };
  void Insert(uint32_t i);        // during Build, indices rising
  void InsertSorted(uint32_t i);  // later, keeping each cell's indices rising
  void Remove(uint32_t i);
  template <typename Visit>
  void CellsOf(uint32_t i, Visit&& visit) const;
  bool CellRange(const DrawRect& r, int64_t& c0, int64_t& r0, int64_t& c1, int64_t& r1) const;

  std::vector<Entry> m_entries;
  DrawRect m_bounds;
  int64_t m_originX = 0, m_originY = 0, m_cell = 64, m_cols = 0, m_rows = 0;
  std::vector<std::vector<uint32_t>> m_cells;
  mutable std::vector<uint32_t> m_seen;  // Query's stamp per element
  mutable uint32_t m_stamp = 0;
};

// What CBRHPGLFile::Draw paints besides the list: a grid over the list (null: every element
// is walked) and elements to show as selected (colour 2), by index from 0.
struct DrawOptions {
  const PatternGrid* grid = nullptr;
  const std::vector<uint8_t>* selected = nullptr;
};
