// Small models for the pass tests: lines written as point lists, and a random stroke-set maker
// that draws closed pieces the way plot files do (cut into strokes, notches, T-junctions,
// shared edges, near misses, nested pieces, doubled points).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "model/plot/PlotModel.h"

namespace fixture {

CBRPattern Line(const std::string& command, std::initializer_list<CBRCoordinate> points, int pen = 4);
CBRPattern Line(const std::string& command, const std::vector<CBRCoordinate>& points, int pen = 4);
inline CBRPattern Pupd(std::initializer_list<CBRCoordinate> points, int pen = 4) {
  return Line("PUPD", points, pen);
}
CBRPattern Label(CBRCoordinate at, const std::string& text = "A");
CBRPattern Other(const std::string& text);

// Closed outline of the box (x0,y0)-(x1,y1), cut into `strokes` PUPD strokes at its corners.
std::vector<CBRPattern> RectangleStrokes(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int strokes = 4);

// A random small model: PU/PD pairs and PUPD lines, labels and other commands mixed in.
void RandomStrokes(uint32_t seed, PatternList& out);

}  // namespace fixture
