// Knife drop points: the automatic start of a closed knife contour and the move of a start to
// the operator's point. Both rotate the closed point chain so the knife cuts the same path from
// the new start round to it again; nothing is dropped and nothing limits the line's length.
#include "model/knife/KnifeCutPoint.h"

#include <cstdlib>
#include <vector>


int32_t g_newCutPointX = 0;
int32_t g_newCutPointY = 0;

namespace {

int64_t Abs64(int64_t v) { return v < 0 ? -v : v; }

bool Between(int64_t v, int64_t a, int64_t b) { return (v >= a && v <= b) || (v >= b && v <= a); }

}  // namespace

void AutoSetCutPoint(CBRPattern& pattern) {
  if (!IsLineKind(pattern.m_kind)) return;
  CBRLine* line = pattern.GetLine();
  if (!line || line->m_skipAutoCut || line->GetSegmentCount() < 3) return;
  std::vector<CBRCoordinate>& pts = line->m_points;

  if (pts.back() != pts.front()) pts.push_back(pts.front());

  int32_t minY = pts.front().y, maxY = pts.front().y;
  for (const CBRCoordinate& p : pts) {
    if (p.y < minY) minY = p.y;
    if (p.y > maxY) maxY = p.y;
  }
  const int64_t mid = (static_cast<int64_t>(minY) + maxY) / 2;

  // The leftmost segment that meets the mid height (0-based index of its first end).
  std::size_t kept = pts.size();
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
    const CBRCoordinate a = pts[i], b = pts[i + 1];
    if (!Between(mid, a.y, b.y)) continue;
    if (kept != pts.size()) {
      const CBRCoordinate ka = pts[kept], kb = pts[kept + 1];
      const int32_t keptMax = ka.x > kb.x ? ka.x : kb.x;
      if (a.x >= keptMax && b.x >= keptMax) continue;
    }
    kept = i;
  }
  line->m_skipAutoCut = true;
  if (kept == pts.size()) return;

  const std::size_t n = pts.size() - 1;  // vertices of the closed chain; pts[n] == pts[0]
  const CBRCoordinate a = pts[kept], b = pts[kept + 1];
  std::size_t startVertex = n;           // n: start at a new point M on the kept segment
  CBRCoordinate m{};
  if (Abs64(static_cast<int64_t>(a.x) - b.x) < 301 && Abs64(static_cast<int64_t>(a.y) - b.y) < 301) {
    const bool firstNearer = Abs64(a.y - mid) < Abs64(b.y - mid);
    startVertex = firstNearer ? kept : (kept + 1) % n;
  } else {
    // M lies on the segment at the mid height, so the knife never leaves the contour.
    int64_t x;
    if (a.y == b.y) {
      x = (static_cast<int64_t>(a.x) + b.x) / 2;
    } else {
      // |mid - a.y| and |b.x - a.x| reach 2^32 each: the product needs more than 64 bits.
      const __int128 num = static_cast<__int128>(mid - a.y) * (static_cast<int64_t>(b.x) - a.x);
      x = a.x + static_cast<int64_t>(num / (static_cast<int64_t>(b.y) - a.y));
    }
    m = {static_cast<int32_t>(x), static_cast<int32_t>(mid)};
    // M on an end of the segment is that end: no zero-length segment at the start.
    if (m == a) startVertex = kept;
    else if (m == b) startVertex = (kept + 1) % n;
  }

  std::vector<CBRCoordinate> rotated;
  rotated.reserve(n + 2);
  if (startVertex == n) {
    rotated.push_back(m);
    for (std::size_t k = 1; k <= n; ++k) rotated.push_back(pts[(kept + k) % n]);
    rotated.push_back(m);
  } else {
    if (startVertex == 0) return;  // starts there already
    for (std::size_t k = 0; k <= n; ++k) rotated.push_back(pts[(startVertex + k) % n]);
  }
  pts.swap(rotated);
}

bool CBRPattern::MoveCutPoint(CBRCoordinate point, int& segment, int& y) {
  if (!IsLineKind(m_kind)) return false;
  CBRLine* line = GetLine();
  if (!line) return false;
  std::vector<CBRCoordinate>& pts = line->m_points;
  if (line->m_command == "PU") {
    if (pts.empty()) pts.push_back({segment, y});
    else pts.front() = {segment, y};
    return true;
  }
  if (line->m_command != "PD") return false;
  if (pts.empty() || segment < 1) return true;
  auto half = [](CBRCoordinate p, CBRCoordinate q) {
    return CBRCoordinate{static_cast<int32_t>((static_cast<int64_t>(p.x) + q.x) / 2),
                         static_cast<int32_t>((static_cast<int64_t>(p.y) + q.y) / 2)};
  };
  if (segment == 1) {
    const CBRCoordinate mid = half(point, pts.front());
    pts.push_back(mid);
    g_newCutPointX = mid.x;
    g_newCutPointY = mid.y;
    return true;
  }
  const std::size_t n = static_cast<std::size_t>(segment);
  if (pts.size() < n) return true;
  // The drawn path after the move: point, pts[0], ..., tail (= point on a closed contour).
  // It now starts at the midpoint of pts[n-2]..pts[n-1] and runs round to it again.
  const CBRCoordinate mid = half(pts[n - 2], pts[n - 1]);
  std::vector<CBRCoordinate> rotated;
  rotated.reserve(pts.size() + 1);
  rotated.insert(rotated.end(), pts.begin() + static_cast<std::ptrdiff_t>(n - 1), pts.end());
  rotated.insert(rotated.end(), pts.begin(), pts.begin() + static_cast<std::ptrdiff_t>(n - 1));
  rotated.push_back(mid);
  pts.swap(rotated);
  g_newCutPointX = mid.x;
  g_newCutPointY = mid.y;
  segment -= 1;
  return true;
}

bool CBRHPGLFile::AutoSetCutPointAt(PatternList* list, int n) {
  CBRPattern* pattern = GetPatternAt(list, n);
  if (!pattern) return false;
  AutoSetCutPoint(*pattern);
  return true;
}

bool CBRHPGLFile::MoveCutPointAt(PatternList* list, int n, CBRCoordinate point, int& segment, int& y) {
  CBRPattern* pattern = GetPatternAt(list, n);
  return pattern ? pattern->MoveCutPoint(point, segment, y) : false;
}
