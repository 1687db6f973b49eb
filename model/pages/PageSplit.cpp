// Page splitting: each segment is walked from the pen's position, and every page border it
// passes closes the piece on one page and opens a new one on the next. Crossing points are
// interpolated in 64-bit integers, so coordinates near the 32-bit limit cannot overflow.
#include "model/pages/PageSplit.h"

#include <algorithm>
#include <limits>

PageGeometry PageGeometry::EqualWidth(int pageCount, int32_t pageWidth) {
  PageGeometry g;
  g.pageCount = std::max(1, pageCount);
  g.pageWidth = pageWidth > 0 ? pageWidth : 1;
  if (pageWidth <= 0) g.pageCount = 1;
  return g;
}

PageGeometry PageGeometry::FromBorders(int pageCount, const int32_t* borders, int borderCount) {
  PageGeometry g;
  g.pageCount = std::clamp(pageCount, 1, std::max(1, borderCount - 1));
  g.borders.assign(borders, borders + std::min(borderCount, g.pageCount + 1));
  return g;
}

int PageGeometry::PageOf(int32_t x) const {
  if (pageCount <= 1) return 0;
  if (borders.empty()) {
    const int64_t page = static_cast<int64_t>(x) / pageWidth;
    return static_cast<int>(std::clamp<int64_t>(x < 0 ? 0 : page, 0, pageCount - 1));
  }
  // borders[1..pageCount-1] are the inner borders.
  const auto inner = std::upper_bound(borders.begin() + 1, borders.begin() + pageCount, x);
  return static_cast<int>(inner - (borders.begin() + 1));
}

int64_t PageGeometry::BorderAfter(int page) const {
  if (borders.empty()) return static_cast<int64_t>(page + 1) * pageWidth;
  return borders[page + 1];
}

namespace {

int32_t ClampToInt32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// y on the segment a -> b at x (a.x != b.x), truncated toward zero as integer division does.
int32_t YAt(const CBRCoordinate& a, const CBRCoordinate& b, int64_t x) {
  const int64_t dx = static_cast<int64_t>(b.x) - a.x;
  const int64_t dy = static_cast<int64_t>(b.y) - a.y;
  // |x - a.x| <= |dx| < 2^32 and |dy| < 2^32: the product fits in 64 bits.
  return ClampToInt32(a.y + (x - a.x) * dy / dx);
}

class LineCutter {
 public:
  LineCutter(const CBRPattern& source, const PageGeometry& geometry, std::vector<PatternList>& pages)
      : source_(source), geometry_(geometry), pages_(pages) {}

  void Start(const CBRCoordinate& p) {
    page_ = geometry_.PageOf(p.x);
    points_.assign(1, p);
  }

  void LineTo(const CBRCoordinate& b) {
    const CBRCoordinate a = points_.back();
    int pb = geometry_.PageOf(b.x);
    // One crossing point per border, taken at the border itself: the piece that leaves a page
    // ends one unit short of the border at that height, so no part of a steep segment is lost.
    while (page_ < pb) {  // going right over the border after page_
      const int64_t border = geometry_.BorderAfter(page_);
      const int32_t y = YAt(a, b, border);
      Add({ClampToInt32(border - 1), y});
      Close();
      ++page_;
      points_.assign(1, {ClampToInt32(border), y});
    }
    while (page_ > pb) {  // going left over the border before page_
      const int64_t border = geometry_.BorderAfter(page_ - 1);
      const int32_t y = YAt(a, b, border);
      Add({ClampToInt32(border), y});
      Close();
      --page_;
      points_.assign(1, {ClampToInt32(border - 1), y});
    }
    Add(b);
  }

  void Finish() { Close(); }

 private:
  void Add(const CBRCoordinate& p) {
    if (!(p == points_.back())) points_.push_back(p);
  }

  // A piece of fewer than two points draws nothing and is left out.
  void Close() {
    if (points_.size() >= 2) {
      const CBRLine& from = *source_.GetLine();
      CBRLine piece("PUPD", from.m_pen, from.m_lineType, from.m_readWord);
      piece.m_skipAutoCut = from.m_skipAutoCut;
      piece.m_points = points_;
      CBRPattern element(kKindSplitPiece, std::move(piece), source_.m_pieceId);
      element.m_directionTag = source_.m_directionTag;
      element.m_cutOrder = source_.m_cutOrder;
      pages_[page_].push_back(std::move(element));
    }
    points_.clear();
  }

  const CBRPattern& source_;
  const PageGeometry& geometry_;
  std::vector<PatternList>& pages_;
  int page_ = 0;
  std::vector<CBRCoordinate> points_;
};

}  // namespace

std::vector<PatternList> SplitIntoPages(const PatternList& list, const PageGeometry& geometry) {
  std::vector<PatternList> pages(static_cast<std::size_t>(std::max(1, geometry.pageCount)));
  bool havePen = false;
  CBRCoordinate pen;
  for (const CBRPattern& element : list) {
    const CBRLine* line = element.GetLine();
    if (line && IsLineKind(element.m_kind) && !line->m_points.empty()) {
      const bool drawn = line->m_command != "PU";
      if (!drawn) {
        pen = line->m_points.back();
        havePen = true;
        pages[geometry.PageOf(pen.x)].push_back(element.Clone());
        continue;
      }
      // The segment from the pen to the first point is drawn too, unless the line starts
      // with its own move.
      const bool ownMove = line->m_command == "PUPD";
      const CBRCoordinate start = (havePen && !ownMove) ? pen : line->m_points.front();
      int firstPage = geometry.PageOf(start.x);
      bool onePage = true;
      for (const CBRCoordinate& p : line->m_points) onePage = onePage && geometry.PageOf(p.x) == firstPage;
      pen = line->m_points.back();
      havePen = true;
      if (onePage) {
        pages[firstPage].push_back(element.Clone());
        continue;
      }
      LineCutter cutter(element, geometry, pages);
      cutter.Start(start);
      for (const CBRCoordinate& p : line->m_points) cutter.LineTo(p);
      cutter.Finish();
    } else if (const CBRLBStr* label = element.GetLabel(); label && element.m_kind == kKindLabel) {
      pages[geometry.PageOf(label->m_position.x)].push_back(element.Clone());
    } else if (element.m_kind == kKindOther && element.GetOther()) {
      CBRPattern copy = element;  // other commands keep their text
      pages[havePen ? geometry.PageOf(pen.x) : 0].push_back(std::move(copy));
    }
  }
  return pages;
}
