// The entity operations of a laid-out text, and the arc-to-chord conversion that lets the
// integer export hand every stroke over as a plain start-end pair.
#include "fontlib/ShapeEntity.h"

#include <algorithm>
#include <cmath>

namespace tesmar {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Maps source onto target and scales distances from it: with source 3, target 10 and factor 2, a
// coordinate of 5 becomes 10 + (5 - 3) * 2 = 14.
void ScalePoint(Vertex& p, double sx, double sy, const Vertex& source, const Vertex& target) {
  p.x = target.x + (p.x - source.x) * sx;
  p.y = target.y + (p.y - source.y) * sy;
}

void RotatePoint(Vertex& p, const Vertex& c, double cs, double sn) {
  // Both offsets are taken before p.x is overwritten, since the new y needs the old x. Positive
  // angles turn from +x towards +y: (1, 0) about the origin by a quarter turn becomes (0, 1).
  const double dx = p.x - c.x, dy = p.y - c.y;
  p.x = c.x + cs * dx - sn * dy;
  p.y = c.y + cs * dy + sn * dx;
}

// Coordinates that no 32-bit output could take are made unmistakable, so that no stroke point
// can ever be taken for an arc marker.
double Representable(double v) {
  constexpr double kLimit = 4e9;
  // The negated test also catches NaN, for which every comparison is false. NaN needs its own
  // branch because clamp would hand it back unchanged; infinities are clamped to the limit of
  // their sign.
  if (!(v > -kLimit && v < kLimit)) return std::isnan(v) ? kLimit : std::clamp(v, -kLimit, kLimit);
  return v;
}

}  // namespace

// Grows the caller's box and does not reset it, so the caller seeds it first, and several entities
// can be merged into one box by calling this in turn.
void CShapeEntity::Extent(double& minX, double& minY, double& maxX, double& maxY) const {
  minX = std::min(minX, MinX());
  minY = std::min(minY, MinY());
  maxX = std::max(maxX, MaxX());
  maxY = std::max(maxY, MaxY());
}

// ---- polyline

namespace {

// Freed polyline blocks of this thread, handed out again before asking the allocator.
struct PolylinePool {
  std::vector<void*> free;
  ~PolylinePool() {
    for (void* p : free) ::operator delete(p);
  }
};
// One pool per thread, so no lock is needed. A block freed on another thread than the one that
// allocated it simply joins the freeing thread's pool.
thread_local PolylinePool t_polylinePool;
// Under AddressSanitizer every block goes back to the allocator, so that a use after free of a
// polyline is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kPoolLimit = 0;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr std::size_t kPoolLimit = 0;
#else
constexpr std::size_t kPoolLimit = 4096;
#endif
#else
constexpr std::size_t kPoolLimit = 4096;
#endif

}  // namespace

void* CShapePolyline::operator new(std::size_t size) {
  auto& pool = t_polylinePool.free;
  // Pooled blocks are exactly sizeof(CShapePolyline) bytes. A larger derived class would overrun
  // one, so other sizes go to the global allocator; operator delete makes the same size test, and
  // the two must stay in step.
  if (size == sizeof(CShapePolyline) && !pool.empty()) {
    void* p = pool.back();
    pool.pop_back();
    return p;
  }
  return ::operator new(size);
}

void CShapePolyline::operator delete(void* p, std::size_t size) {
  auto& pool = t_polylinePool.free;
  // The limit caps what a thread holds on to after a large text is released. With a limit of 0
  // this test fails for every block, so nothing is pooled.
  if (size == sizeof(CShapePolyline) && pool.size() < kPoolLimit) {
    pool.push_back(p);
    return;
  }
  ::operator delete(p);
}

// Without points the result is 1e14, and MaxX gives -1e14, so an empty polyline shows as minimum
// above maximum and does not widen a box of ordinary coordinates it is merged into. NaN
// coordinates lose the comparison and are skipped.
double CShapePolyline::MinX() const {
  double v = 1e14;
  for (const auto& p : m_points) v = std::min(v, p.x);
  return v;
}
double CShapePolyline::MaxX() const {
  double v = -1e14;
  for (const auto& p : m_points) v = std::max(v, p.x);
  return v;
}
double CShapePolyline::MinY() const {
  double v = 1e14;
  for (const auto& p : m_points) v = std::min(v, p.y);
  return v;
}
double CShapePolyline::MaxY() const {
  double v = -1e14;
  for (const auto& p : m_points) v = std::max(v, p.y);
  return v;
}
void CShapePolyline::MoveX(double d) {
  for (auto& p : m_points) p.x += d;
}
void CShapePolyline::MoveY(double d) {
  for (auto& p : m_points) p.y += d;
}
void CShapePolyline::Scale(double s) {
  for (auto& p : m_points) {
    p.x *= s;
    p.y *= s;
  }
}
void CShapePolyline::MirrorY() {
  for (auto& p : m_points) p.y = -p.y;
}
void CShapePolyline::ScaleAbout(double s, const Vertex& source, const Vertex& target) {
  for (auto& p : m_points) ScalePoint(p, s, s, source, target);
}
void CShapePolyline::ScaleAboutXY(double sx, double sy, const Vertex& source,
                                  const Vertex& target) {
  for (auto& p : m_points) ScalePoint(p, sx, sy, source, target);
}
void CShapePolyline::Rotate(const Vertex& c, double radians) {
  const double cs = std::cos(radians), sn = std::sin(radians);
  for (auto& p : m_points) RotatePoint(p, c, cs, sn);
}
// Writes start-end pairs by doubling the inner points: A, B, C, D becomes A B, B C, C D, that is 2
// * (n - 1) vertices. Readers rely on this pairing, so a change here must keep the count even.
void CShapePolyline::FlattenTo(std::vector<Vertex>& out) const {
  if (m_points.size() < 2) return;  // a lone point would break the pairing
  out.reserve(out.size() + 2 * m_points.size());
  for (std::size_t i = 0; i < m_points.size(); ++i) {
    const Vertex p{Representable(m_points[i].x), Representable(m_points[i].y), 0.0};
    out.push_back(p);
    if (i != 0 && i + 1 != m_points.size()) out.push_back(p);
  }
}
bool CShapePolyline::Flatten(CSArray<Vertex>* out) const {
  if (!out) return false;
  std::vector<Vertex> pts;
  FlattenTo(pts);
  for (const Vertex& p : pts) out->Add(p);
  return true;
}
void CShapePolyline::Affine(double ax, double bx, double ay, double by) {
  for (auto& p : m_points) {
    p.x = ax * p.x + bx;
    p.y = ay * p.y + by;
  }
}
// One pass over the points instead of the four that the base version would make through MinX,
// MinY, MaxX and MaxY. An empty polyline leaves the box as it was.
void CShapePolyline::Extent(double& minX, double& minY, double& maxX, double& maxY) const {
  double x0 = minX, y0 = minY, x1 = maxX, y1 = maxY;
  for (const auto& p : m_points) {
    x0 = p.x < x0 ? p.x : x0;
    x1 = p.x > x1 ? p.x : x1;
    y0 = p.y < y0 ? p.y : y0;
    y1 = p.y > y1 ? p.y : y1;
  }
  minX = x0;
  minY = y0;
  maxX = x1;
  maxY = y1;
}

// ---- arc

CShapeArc::CShapeArc(const Vertex& centre, const Vertex& start, const Vertex& end)
    : m_centre(centre), m_start(start), m_end(end) {
  // The curve is kept as centre + m_u * cos(t) + m_v * sin(t), for t from m_t0 over m_sweep. It
  // starts as a circle whose radius comes from the start point alone; later transforms change m_u
  // and m_v, which lets it become an ellipse.
  const double r = std::hypot(start.x - centre.x, start.y - centre.y);
  m_u = Vertex{r, 0.0, 0.0};
  m_v = Vertex{0.0, r, 0.0};
  m_t0 = std::atan2(start.y - centre.y, start.x - centre.x);
  m_sweep = 2 * kPi;
  // Coinciding end points mean a full circle. Otherwise the sweep runs counter-clockwise and is
  // made positive: about the origin, (1, 0) to (0, 1) sweeps pi/2, while (0, 1) to (1, 0) gives
  // -pi/2, which becomes 3 * pi/2.
  if (!(start.x == end.x && start.y == end.y)) {
    m_sweep = std::atan2(end.y - centre.y, end.x - centre.x) - m_t0;
    if (m_sweep <= 0) m_sweep += 2 * kPi;
  }
}

// Applies the matrix with rows (a, b) and (c, d) to the two axis vectors. They are relative to the
// centre, so they take no translation; each transform must change them together with the three
// points, or the drawn chords would part from the end points.
void CShapeArc::Linear(double a, double b, double c, double d) {
  for (Vertex* w : {&m_u, &m_v}) {
    const double x = w->x, y = w->y;
    w->x = a * x + b * y;
    w->y = c * x + d * y;
  }
}

// The extreme of the circle along one axis where the arc passes it, else of its end points.
void CShapeArc::AxisExtent(int axis, double& lo, double& hi) const {
  const Vertex& s = Start();
  const Vertex& e = End();
  const double r =
      std::sqrt((s.x - m_centre.x) * (s.x - m_centre.x) + (s.y - m_centre.y) * (s.y - m_centre.y) +
                (s.z - m_centre.z) * (s.z - m_centre.z));
  const double c = axis == 0 ? m_centre.x : m_centre.y;
  const double sv = axis == 0 ? s.x : s.y, ev = axis == 0 ? e.x : e.y;
  lo = std::min(sv, ev);
  hi = std::max(sv, ev);
  if (IsFullCircle()) {
    lo = c - r;
    hi = c + r;
    return;
  }
  // atan2 gives angles up to pi, so an arc that crosses the negative x axis has its end angle
  // raised by a full turn. From 3 * pi/4 to -3 * pi/4 the end becomes 5 * pi/4; pi lies between,
  // so on a unit circle the minimum x is -1 rather than the end points' -0.707.
  double a0 = std::atan2(s.y - m_centre.y, s.x - m_centre.x);
  double a1 = std::atan2(e.y - m_centre.y, e.x - m_centre.x);
  if (a1 < a0) a1 += 2 * kPi;
  auto passes = [&](double dir) {
    return (dir >= a0 && dir <= a1) || (dir + 2 * kPi >= a0 && dir + 2 * kPi <= a1);
  };
  // Directions of the maximum and minimum along the axis.
  const double maxDir = axis == 0 ? 0.0 : kPi / 2;
  const double minDir = axis == 0 ? kPi : -kPi / 2;
  if (passes(maxDir) || passes(maxDir - 2 * kPi)) hi = c + r;
  if (passes(minDir) || passes(minDir + 2 * kPi) || passes(minDir - 2 * kPi)) lo = c - r;
}

double CShapeArc::MinX() const {
  double lo, hi;
  AxisExtent(0, lo, hi);
  return lo;
}
double CShapeArc::MaxX() const {
  double lo, hi;
  AxisExtent(0, lo, hi);
  return hi;
}
double CShapeArc::MinY() const {
  double lo, hi;
  AxisExtent(1, lo, hi);
  return lo;
}
double CShapeArc::MaxY() const {
  double lo, hi;
  AxisExtent(1, lo, hi);
  return hi;
}
void CShapeArc::Extent(double& minX, double& minY, double& maxX, double& maxY) const {
  double lo, hi;
  AxisExtent(0, lo, hi);
  minX = std::min(minX, lo);
  maxX = std::max(maxX, hi);
  AxisExtent(1, lo, hi);
  minY = std::min(minY, lo);
  maxY = std::max(maxY, hi);
}
void CShapeArc::MoveX(double d) {
  m_centre.x += d;
  m_start.x += d;
  m_end.x += d;
}
void CShapeArc::MoveY(double d) {
  m_centre.y += d;
  m_start.y += d;
  m_end.y += d;
}
void CShapeArc::Scale(double s) {
  for (Vertex* p : {&m_centre, &m_start, &m_end}) {
    p->x *= s;
    p->y *= s;
  }
  // A negative s needs no Flip here: scaling both axes by the same negative factor is a half turn,
  // which keeps the direction of travel.
  Linear(s, 0, 0, s);
}
void CShapeArc::MirrorY() {
  for (Vertex* p : {&m_centre, &m_start, &m_end}) p->y = -p->y;
  Linear(1, 0, 0, -1);
  // A reflection turns counter-clockwise travel into clockwise, hence the Flip. ScaleAboutXY and
  // Affine do the same when exactly one of their two factors is negative.
  Flip();
}
void CShapeArc::ScaleAbout(double s, const Vertex& source, const Vertex& target) {
  for (Vertex* p : {&m_centre, &m_start, &m_end}) ScalePoint(*p, s, s, source, target);
  Linear(s, 0, 0, s);
}
void CShapeArc::ScaleAboutXY(double sx, double sy, const Vertex& source, const Vertex& target) {
  for (Vertex* p : {&m_centre, &m_start, &m_end}) ScalePoint(*p, sx, sy, source, target);
  Linear(sx, 0, 0, sy);
  if (sx * sy < 0) Flip();
}
void CShapeArc::Affine(double ax, double bx, double ay, double by) {
  for (Vertex* p : {&m_centre, &m_start, &m_end}) {
    p->x = ax * p->x + bx;
    p->y = ay * p->y + by;
  }
  Linear(ax, 0, 0, ay);
  if (ax * ay < 0) Flip();
}
void CShapeArc::Rotate(const Vertex& c, double radians) {
  const double cs = std::cos(radians), sn = std::sin(radians);
  for (Vertex* p : {&m_centre, &m_start, &m_end}) RotatePoint(*p, c, cs, sn);
  // Only the axis vectors turn. m_t0 and m_sweep are parameters measured against them, so they
  // stay as they are; adding the angle to m_t0 too would rotate the curve twice.
  Linear(cs, -sn, sn, cs);
}
// Writes three vertices, centre, start and end, each shifted by kArcMarker in both coordinates.
// The shift tells them from stroke points, and a reader subtracts it to get the arc back.
void CShapeArc::FlattenTo(std::vector<Vertex>& out) const {
  for (const Vertex* p : {&m_centre, &Start(), &End()}) {
    out.push_back(Vertex{Representable(p->x) + kArcMarker, Representable(p->y) + kArcMarker, 0.0});
  }
}
bool CShapeArc::Flatten(CSArray<Vertex>* out) const {
  if (!out) return false;
  std::vector<Vertex> pts;
  FlattenTo(pts);
  for (const Vertex& p : pts) out->Add(p);
  return true;
}

// ---- group

double CShapeGroup::MinX() const {
  double v = 1e14;
  for (const auto& e : m_items) v = std::min(v, e->MinX());
  return v;
}
double CShapeGroup::MaxX() const {
  double v = -1e14;
  for (const auto& e : m_items) v = std::max(v, e->MaxX());
  return v;
}
double CShapeGroup::MinY() const {
  double v = 1e14;
  for (const auto& e : m_items) v = std::min(v, e->MinY());
  return v;
}
double CShapeGroup::MaxY() const {
  double v = -1e14;
  for (const auto& e : m_items) v = std::max(v, e->MaxY());
  return v;
}
void CShapeGroup::MoveX(double d) {
  for (auto& e : m_items) e->MoveX(d);
}
void CShapeGroup::MoveY(double d) {
  for (auto& e : m_items) e->MoveY(d);
}
void CShapeGroup::Scale(double s) {
  for (auto& e : m_items) e->Scale(s);
}
void CShapeGroup::MirrorY() {
  for (auto& e : m_items) e->MirrorY();
}
void CShapeGroup::ScaleAbout(double s, const Vertex& source, const Vertex& target) {
  for (auto& e : m_items) e->ScaleAbout(s, source, target);
}
void CShapeGroup::ScaleAboutXY(double sx, double sy, const Vertex& source, const Vertex& target) {
  for (auto& e : m_items) e->ScaleAboutXY(sx, sy, source, target);
}
void CShapeGroup::Affine(double ax, double bx, double ay, double by) {
  for (auto& e : m_items) e->Affine(ax, bx, ay, by);
}
void CShapeGroup::Rotate(const Vertex& c, double radians) {
  for (auto& e : m_items) e->Rotate(c, radians);
}
bool CShapeGroup::Flatten(CSArray<Vertex>* out) const {
  if (!out) return false;
  // Clears out first, whereas the polyline and arc versions append to it. FlattenTo below appends
  // throughout.
  out->Empty();
  for (const auto& e : m_items) e->Flatten(out);
  return true;
}
void CShapeGroup::FlattenTo(std::vector<Vertex>& out) const {
  for (const auto& e : m_items) e->FlattenTo(out);
}
void CShapeGroup::Extent(double& minX, double& minY, double& maxX, double& maxY) const {
  for (const auto& e : m_items) e->Extent(minX, minY, maxX, maxY);
}

// ---- chords

void CShapeArc::Segments(double tolerance, int maxChords, std::vector<Vertex>& out) const {
  // A single NaN or infinite value would spread into every chord, so such an arc yields nothing.
  for (double v : {m_centre.x, m_centre.y, m_u.x, m_u.y, m_v.x, m_v.y, m_t0, m_sweep}) {
    if (!std::isfinite(v)) return;
  }
  // The largest distance of the curve from its centre: the error of a chord over a parameter
  // step is at most that of a circle of this radius.
  const double a = m_u.x * m_u.x + m_u.y * m_u.y + m_v.x * m_v.x + m_v.y * m_v.y;
  const double det = m_u.x * m_v.y - m_u.y * m_v.x;
  // The larger singular value of the matrix made of m_u and m_v, which is the long half-axis of
  // the ellipse. For m_u = (3, 0) and m_v = (0, 1), a is 10 and det is 3, so r = sqrt((10 + 8) /
  // 2) = 3. The max guards against a slightly negative root from rounding.
  const double r = std::sqrt((a + std::sqrt(std::max(0.0, a * a - 4 * det * det))) / 2);
  if (!(r > 0.0) || !std::isfinite(r)) return;
  const bool full = IsFullCircle();
  maxChords = std::max(maxChords, 3);
  int n = maxChords;
  // Any chord is close enough at this tolerance, and taking the case out here keeps the acos
  // argument below above 0. A tolerance that is zero, negative or not finite falls through both
  // branches and uses maxChords.
  if (std::isfinite(tolerance) && tolerance >= r) {
    n = 1;
  } else if (tolerance > 0 && std::isfinite(tolerance)) {
    // A chord over the angle w strays r * (1 - cos(w / 2)) from the circle; solving for w gives
    // the step. With r = 10 and tolerance 1, w is about 0.902, so a full turn needs ceil(6.97) = 7
    // chords.
    const double want = std::ceil(m_sweep / (2 * std::acos(1.0 - tolerance / r)));
    // Compared as doubles before the cast: for a tiny tolerance acos can return 0 and want becomes
    // infinite, which must not be converted to int.
    if (want < n) n = int(want);
  }
  // A closed circle needs at least a triangle, as fewer chords would collapse into a point or a
  // line. This is also why maxChords is raised to 3 above.
  n = std::max(n, full ? 3 : 1);
  Vertex prev = m_start;
  for (int k = 1; k <= n; ++k) {
    // The last chord ends on the stored point, not on a computed one, so rounding leaves no gap to
    // the stroke that follows and a full circle closes exactly.
    Vertex p = full ? m_start : m_end;
    if (k < n) {
      const double t = m_t0 + m_sweep * k / n;
      p = Vertex{m_centre.x + m_u.x * std::cos(t) + m_v.x * std::sin(t),
                 m_centre.y + m_u.y * std::cos(t) + m_v.y * std::sin(t), 0.0};
    }
    out.push_back(prev);
    out.push_back(p);
    prev = p;
  }
}

void CShapePolyline::Segments(double, int, std::vector<Vertex>& out) const {
  if (m_points.size() < 2) return;
  for (std::size_t i = 0; i + 1 < m_points.size(); ++i) {
    out.push_back(m_points[i]);
    out.push_back(m_points[i + 1]);
  }
}

void CShapeGroup::Segments(double tolerance, int maxChords, std::vector<Vertex>& out) const {
  for (const auto& e : m_items) e->Segments(tolerance, maxChords, out);
}

namespace {

bool ToInt(double v, int& out) {
  // The cast truncates towards zero, so 2147483647.9 still fits and so does -2147483648.9. Beyond
  // these bounds the conversion would be undefined.
  if (!(v > -2147483649.0 && v < 2147483648.0)) return false;  // NaN too
  out = static_cast<int>(v);
  return true;
}

void PushSegment(const Vertex& a, const Vertex& b, std::vector<int>& xy) {
  int ax, ay, bx, by;
  // All four values or none are written, so xy stays a sequence of whole segments; one end out of
  // range drops the entire segment.
  if (ToInt(a.x, ax) && ToInt(a.y, ay) && ToInt(b.x, bx) && ToInt(b.y, by)) {
    xy.push_back(ax);
    xy.push_back(ay);
    xy.push_back(bx);
    xy.push_back(by);
  }
}

}  // namespace

void CShapePolyline::IntSegments(double, int, std::vector<int>& xy) const {
  // Written as i + 1 < size because size() - 1 would wrap round for an empty polyline. A lone
  // point gives no segment either.
  for (std::size_t i = 0; i + 1 < m_points.size(); ++i)
    PushSegment(m_points[i], m_points[i + 1], xy);
}

void CShapeArc::IntSegments(double tolerance, int maxChords, std::vector<int>& xy) const {
  std::vector<Vertex> chords;
  Segments(tolerance, maxChords, chords);
  // Segments returns separate start-end pairs, hence the step of 2; a step of 1 would add a
  // zero-length segment at each joint.
  for (std::size_t i = 0; i + 1 < chords.size(); i += 2) PushSegment(chords[i], chords[i + 1], xy);
}

void CShapeGroup::IntSegments(double tolerance, int maxChords, std::vector<int>& xy) const {
  for (const auto& e : m_items) e->IntSegments(tolerance, maxChords, xy);
}

void CShapePolyline::Draw(LineSink& sink) const {
  if (m_points.size() < 2) return;
  sink.MoveTo(m_points[0].x, m_points[0].y);
  for (std::size_t i = 1; i < m_points.size(); ++i) sink.LineTo(m_points[i].x, m_points[i].y);
}

void CShapeArc::Draw(LineSink& sink) const {
  std::vector<Vertex> chords;
  Segments(sink.ChordTolerance(), kMaxChordsPerDrawnArc, chords);
  if (chords.empty()) return;
  sink.MoveTo(chords[0].x, chords[0].y);
  // Each chord starts where the last one ended, so after the first MoveTo only the end points, at
  // odd indexes, are sent, and the sink receives one unbroken line.
  for (std::size_t i = 1; i < chords.size(); i += 2) sink.LineTo(chords[i].x, chords[i].y);
}

void CShapeGroup::Draw(LineSink& sink) const {
  for (const auto& e : m_items) e->Draw(sink);
}

void ArcToChords(const Vertex& c, const Vertex& s, const Vertex& e, double tolerance, int maxChords,
                 std::vector<Vertex>& out) {
  // Goes through a temporary arc, so it follows the constructor's rules: counter-clockwise from s
  // to e, and a full circle when the two coincide. Chords are appended to out.
  CShapeArc(c, s, e).Segments(tolerance, maxChords, out);
}

}  // namespace tesmar
