// The entity operations of a laid-out text, and the arc-to-chord conversion that lets the
// integer export hand every stroke over as a plain start-end pair.
#include "fontlib/ShapeEntity.h"

#include <algorithm>
#include <cmath>

namespace tesmar {
namespace {

constexpr double kPi = 3.14159265358979323846;

void ScalePoint(Vertex& p, double sx, double sy, const Vertex& source, const Vertex& target) {
  p.x = target.x + (p.x - source.x) * sx;
  p.y = target.y + (p.y - source.y) * sy;
}

void RotatePoint(Vertex& p, const Vertex& c, double cs, double sn) {
  const double dx = p.x - c.x, dy = p.y - c.y;
  p.x = c.x + cs * dx - sn * dy;
  p.y = c.y + cs * dy + sn * dx;
}

// Coordinates that no 32-bit output could take are made unmistakable, so that no stroke point
// can ever be taken for an arc marker.
double Representable(double v) {
  constexpr double kLimit = 4e9;
  if (!(v > -kLimit && v < kLimit)) return std::isnan(v) ? kLimit : std::clamp(v, -kLimit, kLimit);
  return v;
}

}  // namespace

void CShapeEntity::Extent(double& minX, double& minY, double& maxX, double& maxY) const {
  minX = std::min(minX, MinX());
  minY = std::min(minY, MinY());
  maxX = std::max(maxX, MaxX());
  maxY = std::max(maxY, MaxY());
}

// ---- polyline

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
  for (auto& p : m_points) { p.x *= s; p.y *= s; }
}
void CShapePolyline::MirrorY() {
  for (auto& p : m_points) p.y = -p.y;
}
void CShapePolyline::ScaleAbout(double s, const Vertex& source, const Vertex& target) {
  for (auto& p : m_points) ScalePoint(p, s, s, source, target);
}
void CShapePolyline::ScaleAboutXY(double sx, double sy, const Vertex& source, const Vertex& target) {
  for (auto& p : m_points) ScalePoint(p, sx, sy, source, target);
}
void CShapePolyline::Rotate(const Vertex& c, double radians) {
  const double cs = std::cos(radians), sn = std::sin(radians);
  for (auto& p : m_points) RotatePoint(p, c, cs, sn);
}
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

// The extreme of the circle along one axis where the arc passes it, else of its end points.
void CShapeArc::AxisExtent(int axis, double& lo, double& hi) const {
  const Vertex& s = Start();
  const Vertex& e = End();
  const double r = std::sqrt((s.x - m_centre.x) * (s.x - m_centre.x) +
                             (s.y - m_centre.y) * (s.y - m_centre.y) +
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

double CShapeArc::MinX() const { double lo, hi; AxisExtent(0, lo, hi); return lo; }
double CShapeArc::MaxX() const { double lo, hi; AxisExtent(0, lo, hi); return hi; }
double CShapeArc::MinY() const { double lo, hi; AxisExtent(1, lo, hi); return lo; }
double CShapeArc::MaxY() const { double lo, hi; AxisExtent(1, lo, hi); return hi; }
void CShapeArc::Extent(double& minX, double& minY, double& maxX, double& maxY) const {
  double lo, hi;
  AxisExtent(0, lo, hi);
  minX = std::min(minX, lo);
  maxX = std::max(maxX, hi);
  AxisExtent(1, lo, hi);
  minY = std::min(minY, lo);
  maxY = std::max(maxY, hi);
}
void CShapeArc::MoveX(double d) { m_centre.x += d; m_start.x += d; m_end.x += d; }
void CShapeArc::MoveY(double d) { m_centre.y += d; m_start.y += d; m_end.y += d; }
void CShapeArc::Scale(double s) {
  for (Vertex* p : {&m_centre, &m_start, &m_end}) { p->x *= s; p->y *= s; }
}
void CShapeArc::MirrorY() {
  for (Vertex* p : {&m_centre, &m_start, &m_end}) p->y = -p->y;
  Flip();
}
void CShapeArc::ScaleAbout(double s, const Vertex& source, const Vertex& target) {
  for (Vertex* p : {&m_centre, &m_start, &m_end}) ScalePoint(*p, s, s, source, target);
}
void CShapeArc::ScaleAboutXY(double sx, double sy, const Vertex& source, const Vertex& target) {
  for (Vertex* p : {&m_centre, &m_start, &m_end}) ScalePoint(*p, sx, sy, source, target);
  if (sx * sy < 0) Flip();
}
void CShapeArc::Affine(double ax, double bx, double ay, double by) {
  for (Vertex* p : {&m_centre, &m_start, &m_end}) {
    p->x = ax * p->x + bx;
    p->y = ay * p->y + by;
  }
  if (ax * ay < 0) Flip();
}
void CShapeArc::Rotate(const Vertex& c, double radians) {
  const double cs = std::cos(radians), sn = std::sin(radians);
  for (Vertex* p : {&m_centre, &m_start, &m_end}) RotatePoint(*p, c, cs, sn);
}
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
void CShapeGroup::MoveX(double d) { for (auto& e : m_items) e->MoveX(d); }
void CShapeGroup::MoveY(double d) { for (auto& e : m_items) e->MoveY(d); }
void CShapeGroup::Scale(double s) { for (auto& e : m_items) e->Scale(s); }
void CShapeGroup::MirrorY() { for (auto& e : m_items) e->MirrorY(); }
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

void ArcToChords(const Vertex& c, const Vertex& s, const Vertex& e, double tolerance,
                 int maxChords, std::vector<Vertex>& out) {
  for (double v : {c.x, c.y, s.x, s.y, e.x, e.y}) {
    if (!std::isfinite(v)) return;
  }
  const bool full = s.x == e.x && s.y == e.y;
  const double r0 = std::hypot(s.x - c.x, s.y - c.y);
  const double r1 = std::hypot(e.x - c.x, e.y - c.y);
  const double r = std::max(r0, r1);
  if (!(r > 0.0) || !std::isfinite(r)) return;
  const double a0 = std::atan2(s.y - c.y, s.x - c.x);
  double sweep = 2 * kPi;
  if (!full) {
    sweep = std::atan2(e.y - c.y, e.x - c.x) - a0;
    if (sweep <= 0) sweep += 2 * kPi;
  }
  maxChords = std::max(maxChords, 3);
  int n = maxChords;
  if (tolerance > 0 && std::isfinite(tolerance) && tolerance < r) {
    const double step = 2 * std::acos(1.0 - tolerance / r);
    const double want = std::ceil(sweep / step);
    if (want < n) n = int(want);
  } else if (tolerance >= r && std::isfinite(tolerance)) {
    n = 1;
  }
  n = std::max(n, full ? 3 : 1);
  Vertex prev = s;
  for (int k = 1; k <= n; ++k) {
    Vertex p = e;
    if (k < n || full) {
      const double t = double(k) / n;
      const double a = a0 + sweep * t;
      const double rr = r0 + (r1 - r0) * t;
      p = Vertex{c.x + rr * std::cos(a), c.y + rr * std::sin(a), 0.0};
      if (k == n) p = e;
    }
    out.push_back(prev);
    out.push_back(p);
    prev = p;
  }
}

}  // namespace tesmar
