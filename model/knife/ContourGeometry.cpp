// The outline, point-in-contour and sample-point rules of the contour classification. Integer
// coordinates up to 32 bits: differences and products are formed in 64 bits or in double.
#include "model/knife/ContourGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

namespace {

// The cast to 64 bits comes before the 2 is taken off, so a y at the 32-bit limit does not wrap. A
// segment from y 10 to y 30 covers 8 to 32.
int64_t LowY(const ContourOutline::Segment& s) { return static_cast<int64_t>(std::min(s.a.y, s.b.y)) - 2; }
int64_t HighY(const ContourOutline::Segment& s) { return static_cast<int64_t>(std::max(s.a.y, s.b.y)) + 2; }

// Going through uint32_t keeps the sign of a negative y out of the half that holds x. Keys are
// unique only for coordinates within 32 bits.
uint64_t PointKey(int64_t x, int64_t y) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) |
         static_cast<uint32_t>(y);
}

}  // namespace

void ContourOutline::Clear() {
  m_segments.clear();
  m_ends.clear();
  m_shoelace = 0.0;
  m_bandStart.clear();
  m_bandItems.clear();
}

void ContourOutline::AddLine(const CBRLine& line, const CBRLine* moveBefore) {
  if (line.m_points.empty()) return;
  CBRCoordinate prev = line.m_points.front();
  CBRCoordinate first = prev;
  std::size_t from = 1;
  // A PD line is drawn from where the pen stands, so its first segment runs from the last point of
  // the move to its own first point.
  if (moveBefore && !moveBefore->m_points.empty() && line.m_command == "PD") {
    prev = first = moveBefore->m_points.back();
    from = 0;
  }
  for (std::size_t i = from; i < line.m_points.size(); ++i) {
    const CBRCoordinate p = line.m_points[i];
    m_segments.push_back({prev, p});
    // Adds up to twice the enclosed area, positive for clockwise with y upward: (0,0), (0,10),
    // (10,10), (10,0) gives 200. Bridges added later by Finish are not counted in it.
    m_shoelace += (static_cast<double>(p.x) - prev.x) * (static_cast<double>(p.y) + prev.y);
    prev = p;
  }
  // A closed line records the same point twice, which makes its count even and leaves nothing to
  // bridge.
  m_ends.push_back(first);
  m_ends.push_back(prev);
}

void ContourOutline::Finish() {
  // An end is paired when another end lies on the same point; an odd count leaves one free.
  std::unordered_map<uint64_t, int> counts;
  counts.reserve(m_ends.size() * 2);
  for (const CBRCoordinate& e : m_ends) ++counts[PointKey(e.x, e.y)];
  for (const CBRCoordinate& e : m_ends) {
    auto self = counts.find(PointKey(e.x, e.y));
    if (self->second % 2 == 0) continue;
    bool bridged = false;
    for (int dx = -2; dx <= 2 && !bridged; ++dx) {
      for (int dy = -2; dy <= 2 && !bridged; ++dy) {
        if (dx == 0 && dy == 0) continue;
        const int64_t x = static_cast<int64_t>(e.x) + dx;
        const int64_t y = static_cast<int64_t>(e.y) + dy;
        // Beyond 32 bits the key would wrap round and could match an end on the far side of the
        // range.
        if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX) continue;
        auto other = counts.find(PointKey(x, y));
        if (other == counts.end() || other->second % 2 == 0) continue;
        m_segments.push_back({e, {static_cast<int32_t>(x), static_cast<int32_t>(y)}});
        // Both counts turn even, so later passes neither bridge this gap again from the other side
        // nor use either point for another bridge.
        --self->second;
        --other->second;
        bridged = true;
      }
    }
  }
  m_ends.clear();
  // Has to follow the bridging, since the bands store indices into the finished segment list.
  BuildBands();
}

void ContourOutline::BuildBands() {
  m_bandStart.clear();
  m_bandItems.clear();
  constexpr std::size_t kFewSegments = 32;
  const std::size_t n = m_segments.size();
  if (n < kFewSegments || n >= UINT32_MAX) return;
  // Each segment is filed in every band its y range, widened by the 2-unit tolerance, touches.
  m_bandOrigin = INT64_MAX;
  m_bandLimit = INT64_MIN;
  for (const Segment& s : m_segments) {
    m_bandOrigin = std::min(m_bandOrigin, LowY(s));
    m_bandLimit = std::max(m_bandLimit, HighY(s));
  }
  const int64_t span = m_bandLimit - m_bandOrigin + 1;
  // Starts at about the square root of n: 100 segments give 10 bands. If all span the full height,
  // that is 1000 entries, above the limit of 800, so 5 bands are tried and 500 entries pass.
  int64_t bands = std::max<int64_t>(1, static_cast<int64_t>(std::sqrt(static_cast<double>(n))));
  std::size_t entries = 0;
  for (;;) {
    m_bandHeight = (span + bands - 1) / bands;
    entries = 0;
    for (const Segment& s : m_segments) {
      const int64_t lo = LowY(s) - m_bandOrigin, hi = HighY(s) - m_bandOrigin;
      entries += static_cast<std::size_t>(hi / m_bandHeight - lo / m_bandHeight + 1);
    }
    // Outlines of long segments across the whole height: fewer, taller bands.
    if (entries <= 8 * n || bands == 1) break;
    bands = std::max<int64_t>(1, bands / 2);
  }
  if (entries >= UINT32_MAX) return;
  // Rounding the height up can leave fewer bands than asked for: a span of 11 in 5 bands gives
  // height 3 and 4 bands.
  const std::size_t count = static_cast<std::size_t>((span + m_bandHeight - 1) / m_bandHeight);
  m_bandStart.assign(count + 1, 0);
  auto forBands = [&](const Segment& s, auto&& each) {
    const int64_t lo = (LowY(s) - m_bandOrigin) / m_bandHeight;
    const int64_t hi = (HighY(s) - m_bandOrigin) / m_bandHeight;
    for (int64_t b = lo; b <= hi; ++b) each(static_cast<std::size_t>(b));
  };
  // Counts are stored one place up so that the running sum turns them into start offsets: bands of
  // 2, 0 and 3 entries give 0, 2, 2, 5.
  for (const Segment& s : m_segments) forBands(s, [&](std::size_t b) { ++m_bandStart[b + 1]; });
  for (std::size_t b = 1; b <= count; ++b) m_bandStart[b] += m_bandStart[b - 1];
  m_bandItems.resize(entries);
  std::vector<uint32_t> fill(m_bandStart.begin(), m_bandStart.end() - 1);
  for (uint32_t i = 0; i < n; ++i)
    forBands(m_segments[i], [&](std::size_t b) { m_bandItems[fill[b]++] = i; });
}

bool IsPointInContour(const ContourOutline& outline, CBRCoordinate p) {
  const double px = p.x, py = p.y;
  bool inside = false, onContour = false;
  outline.ForSegmentsNear(p.y, [&](const ContourOutline::Segment& s) {
    // A return leaves only this visit, so the remaining segments are passed over here.
    if (onContour) return;
    const double ax = s.a.x, ay = s.a.y, bx = s.b.x, by = s.b.y;
    // On the contour (within the tolerance of two meeting ends) counts as inside.
    const double dx = bx - ax, dy = by - ay;
    const double len2 = dx * dx + dy * dy;
    // A segment of zero length keeps t at 0 and is measured as a single point.
    double t = len2 > 0.0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = ax + t * dx - px, ey = ay + t * dy - py;
    if (ex * ex + ey * ey <= 4.0) {
      onContour = true;
      return;
    }
    // Counting an end at exactly p.y as not above makes a ray through a vertex between two rising
    // segments cross once, and excludes horizontal segments, so dy is never 0 below.
    if ((s.a.y > p.y) != (s.b.y > p.y)) {
      const double xCross = ax + (py - ay) * dx / dy;
      if (px < xCross) inside = !inside;
    }
  });
  return onContour || inside;
}

std::vector<CBRCoordinate> ContourSamplePoints(const CBRLine& line) {
  std::vector<CBRCoordinate> samples;
  const std::vector<CBRCoordinate>& pts = line.m_points;
  if (pts.empty()) return samples;
  std::size_t minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (std::size_t i = 1; i < pts.size(); ++i) {
    if (pts[i].x < pts[minX].x) minX = i;
    if (pts[i].x > pts[maxX].x) maxX = i;
    if (pts[i].y < pts[minY].y) minY = i;
    if (pts[i].y > pts[maxY].y) maxY = i;
  }
  samples = {pts[minX], pts[maxX], pts[minY], pts[maxY]};
  constexpr std::size_t kSpread = 8;
  const std::size_t count = std::min(kSpread, pts.size());
  // Multiplying before dividing spreads the picks evenly: 20 points give indices 0, 2, 5, 7, 10,
  // 12, 15 and 17. With 8 points or fewer, each is taken once.
  for (std::size_t k = 0; k < count; ++k) samples.push_back(pts[k * pts.size() / count]);
  return samples;
}
