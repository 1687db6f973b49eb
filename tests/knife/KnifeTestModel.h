// Small builders for the contour and knife tests: lines and elements from point lists, in the
// shapes the load passes leave them (PUPD lines) or the output steps do (PU move + PD line).
#pragma once

#include <initializer_list>
#include <vector>

#include "model/plot/PlotModel.h"

using Pts = std::vector<CBRCoordinate>;

inline CBRLine MakeLine(const char* command, int pen, const Pts& pts) {
  CBRLine line(command, pen, 0, 1);
  line.m_points = pts;
  return line;
}

inline CBRPattern MakeElement(int kind, const char* command, int pen, const Pts& pts, int piece = 0) {
  return CBRPattern(kind, MakeLine(command, pen, pts), piece);
}

// A closed contour as the output steps leave it: a PU move to the first point, then the rest.
inline void AppendMoveAndDraw(PatternList& list, int kind, int pen, const Pts& closed) {
  list.push_back(MakeElement(kind, "PU", pen, {closed.front()}));
  list.push_back(MakeElement(kind, "PD", pen, Pts(closed.begin() + 1, closed.end())));
}

inline const Pts& PointsOf(const CBRPattern& p) { return p.GetLine()->m_points; }

// Counter-clockwise with x right and y up.
inline Pts SquareCcw(int32_t x0, int32_t y0, int32_t side) {
  return {{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}, {x0, y0}};
}
