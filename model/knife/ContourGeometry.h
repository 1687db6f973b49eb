// Geometry shared by the contour passes: the outline of a piece gathered from its lines, the
// point-in-contour rule and the sample points of a closed line. Kept apart so the tests can run
// the plain box-by-box form of the classification against the fast one with the same rules.
#pragma once

#include <cstdint>
#include <vector>

#include "model/plot/PlotModel.h"

// The segments of a piece's lines. A piece's lines may come in any list order and meet only
// nearly (ends up to 2 units apart), so the rule below counts crossings over the set of
// segments, whatever their order, and bridges ends that meet only nearly.
class ContourOutline {
 public:
  struct Segment {
    CBRCoordinate a, b;
  };

  void Clear();
  // Adds the line's segments; `moveBefore` is the PU line the list has just before a PD line
  // (the drawn line starts at the move's point), else null.
  void AddLine(const CBRLine& line, const CBRLine* moveBefore);
  // Bridges line ends left without a partner at the same point to a free end nearby, and
  // files the segments in horizontal bands, so a test looks only at the segments near its y.
  void Finish();

  bool Empty() const { return m_segments.empty(); }
  const std::vector<Segment>& Segments() const { return m_segments; }
  // The segments that may cross y or lie within 2 units of it (all of them before Finish).
  template <typename Visit>
  void ForSegmentsNear(int32_t y, Visit&& visit) const;
  // Σ (x2 − x1)(y2 + y1) over the drawn segments, in double precision.
  double ShoelaceSum() const { return m_shoelace; }

 private:
  void BuildBands();

  std::vector<Segment> m_segments;
  std::vector<CBRCoordinate> m_ends;
  double m_shoelace = 0.0;
  // Band k covers y from m_bandOrigin + k * m_bandHeight; m_bandStart indexes m_bandItems.
  int64_t m_bandOrigin = 0, m_bandHeight = 1, m_bandLimit = 0;
  std::vector<uint32_t> m_bandStart;
  std::vector<uint32_t> m_bandItems;
};

template <typename Visit>
void ContourOutline::ForSegmentsNear(int32_t y, Visit&& visit) const {
  if (m_bandStart.empty()) {
    for (const Segment& s : m_segments) visit(s);
    return;
  }
  if (y < m_bandOrigin || y > m_bandLimit) return;
  const std::size_t band = static_cast<std::size_t>((y - m_bandOrigin) / m_bandHeight);
  for (uint32_t k = m_bandStart[band]; k < m_bandStart[band + 1]; ++k) visit(m_segments[m_bandItems[k]]);
}

// Direction tag of a shoelace sum: above 0 (clockwise with y up) gives -1, else +1.
inline int DirectionTagOfSum(double sum) { return sum > 0.0 ? -1 : +1; }

// True when p lies inside the outline or on it (within 2 units of a segment, the same
// tolerance as two ends that meet); even-odd rule otherwise.
bool IsPointInContour(const ContourOutline& outline, CBRCoordinate p);

// The points of a closed line that are tested against an outline: its extreme points in x and
// y (where a line reaching outside shows first) and up to eight more spread along it.
std::vector<CBRCoordinate> ContourSamplePoints(const CBRLine& line);
