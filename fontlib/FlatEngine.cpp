// The older flat font engine and its plane-geometry helpers: one big font at a time, its shapes
// run through the same interpreter as the layout (arcs as chords), and integer start-end pairs
// appended to g_legacyPoints. Nothing in the program calls these; they are kept small.
#include "fontlib/FlatEngine.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>
#include <vector>

#include "fontlib/ShapeTextLayout.h"

namespace tesmar {

CSArray<CPoint> g_legacyPoints(5, 10);

namespace {

constexpr double kDegree = 3.14159265358979323846 / 180.0;

struct FlatEntry {
  unsigned code;
  unsigned length;
  std::uint32_t offset;
};

struct FlatFont {
  std::vector<unsigned char> bytes;
  std::vector<FlatEntry> index;
  unsigned ranges = 0;
  int above = 8;
} g_flat;

struct LastFound {
  unsigned code = 0, length = 0;
  std::uint32_t offset = 0;
} g_found;
CPoint g_lastPoint{0, 0};

std::mutex& FlatLock() {
  static std::mutex lock;
  return lock;
}

unsigned Get16(const std::vector<unsigned char>& b, std::size_t at) {
  return unsigned(b[at]) | unsigned(b[at + 1]) << 8;
}

int Round(double v) {
  if (!(v > double(INT_MIN) - 0.5)) return INT_MIN;
  if (!(v < double(INT_MAX) + 0.5)) return INT_MAX;
  return int(std::lround(v));
}

bool Load(const char* path) {
  g_flat = FlatFont{};
  if (!path || !path[0]) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  if (bytes.size() < 31) return false;
  const unsigned count = Get16(bytes, 27), ranges = Get16(bytes, 29);
  const std::size_t first = 31 + 4 * std::size_t(ranges);
  if (count == 0 || first + 8 * std::size_t(count) > bytes.size()) return false;
  FlatFont font;
  for (unsigned i = 0; i < count; ++i) {
    const std::size_t at = first + 8 * std::size_t(i);
    font.index.push_back({Get16(bytes, at), Get16(bytes, at + 2),
                          std::uint32_t(Get16(bytes, at + 4) | Get16(bytes, at + 6) << 16)});
  }
  // The font-info shape of entry 0: its name, then the bytes above the base line.
  std::size_t at = font.index[0].offset;
  while (at < bytes.size() && bytes[at] != 0) ++at;
  if (at + 1 < bytes.size() && bytes[at + 1] != 0) font.above = bytes[at + 1];
  font.ranges = ranges;
  font.bytes = std::move(bytes);
  g_flat = std::move(font);
  return true;
}

const FlatEntry* Find(unsigned code) {
  for (std::size_t i = 1; i < g_flat.index.size(); ++i)
    if (g_flat.index[i].code == code) return &g_flat.index[i];
  return nullptr;
}

// Appends origin + scale x the shape, turned by angle degrees counter-clockwise about centre.
// The number of points added, or -1; advance (may be null) gets the scaled final x.
int Append(const unsigned char* bytes, int count, CPoint origin, CPoint centre, double scale,
           double angle, CSArray<CPoint>& out, bool trace, double* advance) {
  if (!bytes || count < 1) return -1;
  // The interpreter stops at the shape's end byte 0 or after count bytes, whichever is first.
  CShapeGroup group;
  double s = 1.0;
  const double finalX = InterpretShape(bytes, std::size_t(count), 1.0, true, s, group);
  if (advance) *advance = finalX * scale;
  std::vector<Vertex> segments;
  const double magnitude = std::fabs(scale) > 1e-9 ? std::fabs(scale) : 1e-9;
  group.Segments(0.5 / magnitude, 256, segments);
  const double c = std::cos(angle * kDegree), sn = std::sin(angle * kDegree);
  int added = 0;
  for (const Vertex& v : segments) {
    const double px = origin.x + scale * v.x - centre.x, py = origin.y + scale * v.y - centre.y;
    const CPoint p{Round(centre.x + c * px - sn * py), Round(centre.y + sn * px + c * py)};
    if (out.Add(p) < 0) continue;
    ++added;
    if (trace) std::fprintf(stderr, "tesmar point %d: %d, %d\n", added - 1, p.x, p.y);
  }
  return added;
}

int Stretch(CSArray<CPoint>& list, int from, const CRect& r) {
  const int n = list.GetCount();
  if (from >= n) return -1;
  int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
  for (int i = from; i < n; ++i) {
    const CPoint& p = list.GetAt(i);
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  const double sx = maxX > minX ? (double(r.right) - r.left) / (double(maxX) - minX) : 0.0;
  const double sy = maxY > minY ? (double(r.bottom) - r.top) / (double(maxY) - minY) : 0.0;
  for (int i = from; i < n; ++i) {
    CPoint& p = list.GetAt(i);
    p = CPoint{Round(r.left + (double(p.x) - minX) * sx), Round(r.top + (double(p.y) - minY) * sy)};
  }
  return n - from;
}

// The characters of text (only the first when one is set) into out.
CSArray<CPoint>* LayOut(const char* text, const char* path, CPoint origin, CRect box, float height,
                        int spacing, int angle, CSArray<CPoint>& out, bool one) {
  if (!text || !Load(path)) return nullptr;
  out.Empty();
  const double scale = double(height) / double(g_flat.above);
  double x = origin.x;
  const auto* t = reinterpret_cast<const unsigned char*>(text);
  while (*t) {
    unsigned code = 0;
    if (t[0] >= 0x80 && t[1] != 0) {
      code = unsigned(t[0]) << 8 | t[1];
      t += 2;
    } else {
      code = t[0] + 0xA380u;  // the full-width form of an ASCII character
      t += 1;
    }
    if (const FlatEntry* e = Find(code); e && e->offset < g_flat.bytes.size()) {
      const std::size_t room = g_flat.bytes.size() - e->offset;
      const int len = int(std::min<std::size_t>(e->length, room));
      double advance = 0.0;
      Append(&g_flat.bytes[e->offset], len, CPoint{Round(x), origin.y}, origin, scale, angle, out,
             false, &advance);
      x += advance + spacing;
    }
    if (one) break;
  }
  if (box.right != box.left && box.bottom != box.top) Stretch(out, 0, box);
  return &out;
}

}  // namespace

bool DrawLegacyPoints(LineSink& sink) {
  std::lock_guard<std::mutex> lock(FlatLock());
  const int n = g_legacyPoints.GetCount();
  if (n < 2) return false;
  for (int i = 0; i + 1 < n; i += 2) {
    const CPoint a = g_legacyPoints.GetAt(i), b = g_legacyPoints.GetAt(i + 1);
    sink.MoveTo(a.x, a.y);
    sink.LineTo(b.x, b.y);
  }
  return true;
}

}  // namespace tesmar

using namespace tesmar;

TESMAR_API bool ShxFileDataToMem(const char* path) {
  std::lock_guard<std::mutex> lock(FlatLock());
  return Load(path);
}

TESMAR_API int LocationOfCharacterInsShxFile(std::uint16_t code) {
  std::lock_guard<std::mutex> lock(FlatLock());
  const FlatEntry* e = Find(code);
  if (!e) return -1;
  g_found = LastFound{e->code, e->length, e->offset};
  return int(e->offset);
}

// The loaded font goes; the point list stays for drawing until the next layout empties it.
TESMAR_API void FreeTempMem() {
  std::lock_guard<std::mutex> lock(FlatLock());
  g_flat = FlatFont{};
}

TESMAR_API int PointsCoordinates(const unsigned char* bytes, CPoint origin, CPoint centre,
                                 double scale, double angle, int count) {
  std::lock_guard<std::mutex> lock(FlatLock());
  return Append(bytes, count, origin, centre, scale, angle, g_legacyPoints, false, nullptr);
}

TESMAR_API int PointsCoordinates_Debug(const unsigned char* bytes, CPoint origin, CPoint centre,
                                       double scale, double angle, int count) {
  std::lock_guard<std::mutex> lock(FlatLock());
  return Append(bytes, count, origin, centre, scale, angle, g_legacyPoints, true, nullptr);
}

TESMAR_API int PointsCoordinates_back(const unsigned char* bytes, CPoint origin, CPoint centre,
                                      double scale, double angle, int count) {
  return PointsCoordinates(bytes, origin, centre, scale, angle, count);
}

TESMAR_API CSArray<CPoint>* PointsCoordinatesOfCharacter(const char* text, const char* path,
                                                         CPoint origin, CRect box, float height,
                                                         int spacing, int angle) {
  std::lock_guard<std::mutex> lock(FlatLock());
  return LayOut(text, path, origin, box, height, spacing, angle, g_legacyPoints, true);
}

TESMAR_API CSArray<CPoint>* PointsCoordinatesOfString(const char* text, const char* path,
                                                      CPoint origin, CRect box, float height,
                                                      int spacing, int angle) {
  std::lock_guard<std::mutex> lock(FlatLock());
  return LayOut(text, path, origin, box, height, spacing, angle, g_legacyPoints, false);
}

TESMAR_API CSArray<CPoint>* PointsCoordinatesArrayOfString(const char* text, const char* path,
                                                           CPoint origin, CRect box, float height,
                                                           int spacing, int angle,
                                                           CSArray<CPoint>* out) {
  if (!out) return nullptr;
  std::lock_guard<std::mutex> lock(FlatLock());
  return LayOut(text, path, origin, box, height, spacing, angle, *out, false);
}

TESMAR_API CPoint PointAfterRotate(CPoint p, double angle, bool rotate) {
  const double a = rotate ? angle * kDegree : 0.0;
  const double c = std::cos(a), s = std::sin(a);
  std::lock_guard<std::mutex> lock(FlatLock());
  g_lastPoint = CPoint{Round(c * p.x - s * p.y), Round(s * p.x + c * p.y)};
  return g_lastPoint;
}

TESMAR_API int PointsCoordinatesStretch(CRect rect) {
  std::lock_guard<std::mutex> lock(FlatLock());
  return Stretch(g_legacyPoints, 0, rect);
}

TESMAR_API int PointsCoordinatesRotate(CPoint centre, double angle) {
  std::lock_guard<std::mutex> lock(FlatLock());
  const int n = g_legacyPoints.GetCount();
  if (n == 0) return -1;
  const double c = std::cos(angle * kDegree), s = std::sin(angle * kDegree);
  for (int i = 0; i < n; ++i) {
    CPoint& p = g_legacyPoints.GetAt(i);
    const double dx = double(p.x) - centre.x, dy = double(p.y) - centre.y;
    p = CPoint{Round(centre.x + c * dx - s * dy), Round(centre.y + s * dx + c * dy)};
  }
  return n;
}

TESMAR_API CPoint MiddlePoint(CPoint a, CPoint b) {
  const CPoint m{int((std::int64_t(a.x) + b.x) / 2), int((std::int64_t(a.y) + b.y) / 2)};
  std::lock_guard<std::mutex> lock(FlatLock());
  g_lastPoint = m;
  return m;
}

// Gaussian elimination with partial pivoting on the n x n matrix a (row by row).
TESMAR_API int agaus(double* a, double* b, int n) {
  if (!a || !b || n < 1) return 0;
  for (int k = 0; k < n; ++k) {
    int pivot = k;
    for (int i = k + 1; i < n; ++i)
      if (std::fabs(a[i * n + k]) > std::fabs(a[pivot * n + k])) pivot = i;
    if (!(std::fabs(a[pivot * n + k]) > 1e-12)) return 0;
    if (pivot != k) {
      for (int j = 0; j < n; ++j) std::swap(a[k * n + j], a[pivot * n + j]);
      std::swap(b[k], b[pivot]);
    }
    for (int i = k + 1; i < n; ++i) {
      const double f = a[i * n + k] / a[k * n + k];
      for (int j = k; j < n; ++j) a[i * n + j] -= f * a[k * n + j];
      b[i] -= f * b[k];
    }
  }
  for (int k = n - 1; k >= 0; --k) {
    double sum = b[k];
    for (int j = k + 1; j < n; ++j) sum -= a[k * n + j] * b[j];
    b[k] = sum / a[k * n + k];
  }
  return 1;
}

TESMAR_API CPoint CenterPoint(CPoint a, CPoint b, CPoint c) {
  const double ax = a.x, ay = a.y, bx = b.x, by = b.y, cx = c.x, cy = c.y;
  const double d = 2.0 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
  if (d == 0.0) return CPoint{INT_MIN, INT_MIN};
  const double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
  return CPoint{Round((a2 * (by - cy) + b2 * (cy - ay) + c2 * (ay - by)) / d),
                Round((a2 * (cx - bx) + b2 * (ax - cx) + c2 * (bx - ax)) / d)};
}

TESMAR_API double GetStartAngle(double startOffset, double endOffset, double radius,
                                signed char octant) {
  (void)radius;
  auto byte = [](double v) { return v >= 0 && v <= 255 ? unsigned(v) : 0u; };
  double startDeg = 0.0, endDeg = 0.0;
  FractionalArcDegrees(byte(startOffset), byte(endOffset), unsigned(static_cast<unsigned char>(octant)),
                       startDeg, endDeg);
  return startDeg;
}
