// Splitting a job that is wider than the machine into pages. Every element goes to the page of
// its points; a drawn line that crosses a page border is cut there into pieces that each start
// with a pen-up move, so every page can be cut on its own.
#pragma once

#include <cstdint>
#include <vector>

#include "model/plot/PlotModel.h"

// Page p (counted from 0) holds left(p) <= x < right(p). Points left of the first page belong to
// it; points at or right of the last page's right border belong to the last page.
struct PageGeometry {
  int pageCount = 1;
  int32_t pageWidth = 0;          // pages of equal width, when `borders` is empty
  std::vector<int32_t> borders;   // otherwise B(0)..B(pageCount): page p is B(p) <= x < B(p+1)

  static PageGeometry EqualWidth(int pageCount, int32_t pageWidth);
  // borders B(0)..B(n); pages beyond the table's last border are not made.
  static PageGeometry FromBorders(int pageCount, const int32_t* borders, int borderCount);

  int PageOf(int32_t x) const;
  // The border between page p and page p + 1 (the first x of page p + 1).
  int64_t BorderAfter(int page) const;
};

// Distributes a cleaned element list (labels as strokes, PUPD lines split into a move and a
// drawn line) into pageCount lists, in list order. A drawn line starts where the move or line
// before it left the pen. Crossing lines become kind-54 "PUPD" pieces: the crossing height y is
// taken at the border; the part on the left page ends at (border - 1, y), the part on the right
// page at (border, y), whichever way it runs.
std::vector<PatternList> SplitIntoPages(const PatternList& list, const PageGeometry& geometry);
