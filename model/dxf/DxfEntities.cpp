// Converters for POINT, LINE, LWPOLYLINE, POLYLINE, ARC, CIRCLE, ELLIPSE and SPLINE. Reading
// stops at the next code-0 group, so a damaged entity can never swallow the ones after it, and
// the points are checked before anything is written, so a bad value drops one entity only.
#include "model/dxf/DxfEntities.h"

#include <cmath>
#include <numbers>
#include <string_view>

namespace {

using namespace std::string_view_literals;

// Arcs and circles keep the program's historical angle constant, so their texts stay the same;
// ellipses use the exact value so that elliptical arcs meet their neighbours.
constexpr double kArcPi = 3.1415926;
// ReadEllipse steps its parameter by this amount, one degree expressed in radians.
constexpr double kDegree = std::numbers::pi / 180.0;

// Angles, the ellipse ratio and the ellipse parameters must not pass through here; they are read
// with DxfAtof alone. A coordinate of 2.5 becomes 100 plotter units.
double Coord(std::string_view v) { return DxfAtof(v) * 40.0; }

// Calls f(group) for each group of the entity; stops before the next code-0 group.
template <class F>
void ForEachGroup(DxfGroupReader& in, F&& f) {
  DxfGroup g;
  while (in.ReadDxfGroup(g)) {
    if (g.code == 0) {
      // The code-0 group already belongs to the next entity, so it goes back to the reader and the
      // caller's next read sees it.
      in.Unread();
      return;
    }
    // A callback that returns false ends the walk early and leaves the entity's other groups
    // unread. The importer's loops pass over them because their code is not 0.
    if (!f(g)) return;
  }
}

DxfRead ReadPoint(DxfGroupReader& in, DxfShape& s) {
  // The x is held until a 20 group completes the point. Without a 20 the shape stays empty and the
  // result is still Ok; WriteDxfShape writes nothing for an empty POINT.
  double x = 0.0;
  ForEachGroup(in, [&](const DxfGroup& g) {
    if (g.code == 10) x = Coord(g.value);
    if (g.code == 20) {
      s.pts.push_back({x, Coord(g.value)});
      return false;
    }
    return true;
  });
  return DxfRead::Ok;
}

// Start at 20, end at 21; 11 sets the x of the end point.
DxfRead ReadLine(DxfGroupReader& in, DxfShape& s) {
  // One variable serves both ends because each y group takes the x read last. If 21 is missing,
  // the single point left is written as a pen-up move alone.
  double x = 0.0;
  ForEachGroup(in, [&](const DxfGroup& g) {
    switch (g.code) {
      case 10: case 11: x = Coord(g.value); break;
      case 20: s.pts.push_back({x, Coord(g.value)}); break;
      case 21: s.pts.push_back({x, Coord(g.value)}); return false;
      default: break;
    }
    return true;
  });
  return DxfRead::Ok;
}

DxfRead ReadLwPolyline(DxfGroupReader& in, DxfShape& s) {
  // -1 means that no 90 group was seen, so every vertex is taken. A count caps the list: after a
  // 90 of 3, the fourth 20 group is ignored. Nothing is reserved from it, so a huge count costs no
  // memory.
  long long count = -1;
  double x = 0.0;
  ForEachGroup(in, [&](const DxfGroup& g) {
    switch (g.code) {
      case 90: count = DxfAtoi(g.value); break;
      case 70: s.closed = DxfClosedFlag(g.value); break;
      case 10: x = Coord(g.value); break;
      case 20:
        if (count < 0 || static_cast<long long>(s.pts.size()) < count)
          s.pts.push_back({x, Coord(g.value)});
        break;
      default: break;
    }
    return true;
  });
  return DxfRead::Ok;
}

// The POLYLINE record's own 70 decides whether it is closed; VERTEX records add the points.
DxfRead ReadPolyline(DxfGroupReader& in, DxfShape& s) {
  // Only the flag is taken in this pass. The 10 and 20 groups of the POLYLINE record itself are
  // not vertices.
  ForEachGroup(in, [&](const DxfGroup& g) {
    if (g.code == 70) s.closed = DxfClosedFlag(g.value);
    return true;
  });
  DxfGroup g;
  while (in.ReadDxfGroup(g)) {
    // Handed back by ForEachGroup: always a code-0 group here.
    if (g.value == "SEQEND"sv) return DxfRead::Ok;
    // Another entity here means the list has no SEQEND. It is handed back so that the caller
    // converts it, and the vertices gathered so far are kept.
    if (g.value != "VERTEX"sv) {
      in.Unread();
      return DxfRead::Ok;
    }
    double x = 0.0;
    // A VERTEX's own 70 group is ignored here, so it cannot change s.closed.
    ForEachGroup(in, [&](const DxfGroup& v) {
      if (v.code == 10) x = Coord(v.value);
      if (v.code == 20) s.pts.push_back({x, Coord(v.value)});
      return true;
    });
  }
  return DxfRead::Ok;
}

DxfRead ReadArcOrCircle(DxfGroupReader& in, DxfShape& s, bool arc, std::size_t maxPoints) {
  double cx = 0.0, cy = 0.0, r = 0.0, start = 0.0, end = 0.0;
  ForEachGroup(in, [&](const DxfGroup& g) {
    switch (g.code) {
      case 10: cx = Coord(g.value); break;
      case 20: cy = Coord(g.value); break;
      case 40: r = Coord(g.value); break;
      case 50: start = DxfAtof(g.value); break;
      case 51: end = DxfAtof(g.value); break;
      default: break;
    }
    return true;
  });
  // This test must come before DxfCircleSegments, which converts a double to an integer; that
  // conversion is undefined for NaN or a value too large for the type.
  if (!InPlotRange(cx) || !InPlotRange(cy) || !InPlotRange(r) || !std::isfinite(start) ||
      !std::isfinite(end))
    return DxfRead::Skip;
  // At least 72 segments come back, so the division is never by zero and a step is at most 5
  // degrees.
  const long long n = DxfCircleSegments(r);
  const double step = 360.0 / static_cast<double>(n);
  auto at = [&](double degrees) {
    const double rad = degrees * kArcPi / 180.0;
    return CtlPoint{cx + r * std::cos(rad), cy + r * std::sin(rad)};
  };
  if (!arc) {
    // The size is tested before the reserve, so an oversized circle allocates nothing.
    if (static_cast<std::size_t>(n) + 1 > maxPoints) return DxfRead::TooLarge;
    s.pts.reserve(static_cast<std::size_t>(n) + 1);
    for (long long k = 0; k < n; ++k) s.pts.push_back(at(static_cast<double>(k) * step));
    s.pts.push_back({cx + r, cy});  // closes exactly on the start point
    return DxfRead::Ok;
  }
  // An arc from 350 to 10 sweeps 360 - 350 + 10 = 20 degrees. A start of 400 with an end of 10
  // gives -30, which the step below turns into 330.
  double sweep = start <= end ? end - start : 360.0 - start + end;
  // Angles beyond one turn (a start far above the end, or an end several turns on) are taken
  // modulo a turn, so that the sweep always lies within one turn.
  if (sweep < 0.0 || sweep > 360.0 + 1e-9) {
    sweep = std::fmod(sweep, 360.0);
    if (sweep < 0.0) sweep += 360.0;
  }
  // At radius 40 the step is 5 degrees, so an arc from 0 to 90 has m = 18: 19 stepped points and
  // then the end angle itself, 20 points in all.
  const long long m = static_cast<long long>(std::floor(sweep / step));
  if (static_cast<std::size_t>(m) + 2 > maxPoints) return DxfRead::TooLarge;
  s.pts.reserve(static_cast<std::size_t>(m) + 2);
  for (long long k = 0; k <= m; ++k) s.pts.push_back(at(static_cast<double>(k) * step + start));
  s.pts.push_back(at(end));
  return DxfRead::Ok;
}

DxfRead ReadEllipse(DxfGroupReader& in, DxfShape& s, std::size_t maxPoints) {
  double cx = 0.0, cy = 0.0, mx = 0.0, my = 0.0, ratio = 0.0, t0 = 0.0, t1 = 0.0;
  ForEachGroup(in, [&](const DxfGroup& g) {
    switch (g.code) {
      case 10: cx = Coord(g.value); break;
      case 20: cy = Coord(g.value); break;
      case 11: mx = Coord(g.value); break;
      case 21: my = Coord(g.value); break;
      case 40: ratio = DxfAtof(g.value); break;
      case 41: t0 = DxfAtof(g.value); break;
      case 42: t1 = DxfAtof(g.value); break;
      default: break;
    }
    return true;
  });
  const double a = std::hypot(mx, my);
  const double b = a * ratio;
  if (!InPlotRange(cx) || !InPlotRange(cy) || !InPlotRange(a) || !InPlotRange(b) ||
      !std::isfinite(t0) || !std::isfinite(t1))
    return DxfRead::Skip;
  const double axis = std::atan2(my, mx);
  const double ca = std::cos(axis), sa = std::sin(axis);
  auto at = [&](double t) {
    const double dx = a * std::cos(t), dy = b * std::sin(t);
    // The point is computed on an ellipse lying along the x axis, then turned by the axis angle
    // and moved to the centre.
    return CtlPoint{cx + dx * ca - dy * sa, cy + dx * sa + dy * ca};
  };
  // The arc runs counter-clockwise from t0 to t1, through 0 when t1 is not above t0.
  constexpr double kTurn = 2.0 * std::numbers::pi;
  double sweep = t1 - t0;
  // Equal parameters give a full turn, which also covers an entity without 41 and 42 groups. From
  // 3π/2 to π/2 the difference is -π and the sweep becomes π.
  if (sweep <= 0.0 || sweep > kTurn + 1e-9) {
    sweep = std::fmod(sweep, kTurn);
    if (sweep <= 0.0) sweep += kTurn;
  }
  // The small allowance absorbs rounding: a quarter turn must give 90 steps, not 91 with an extra
  // point almost on the end.
  const long long steps = static_cast<long long>(std::ceil(sweep / kDegree - 1e-9));
  if (steps < 0 || static_cast<std::size_t>(steps) + 1 > maxPoints) return DxfRead::TooLarge;
  s.pts.reserve(static_cast<std::size_t>(steps) + 1);
  for (long long k = 0; k < steps; ++k) s.pts.push_back(at(t0 + static_cast<double>(k) * kDegree));
  s.pts.push_back(at(t1));
  return DxfRead::Ok;
}

DxfRead ReadSpline(DxfGroupReader& in, DxfShape& s, std::size_t maxPoints) {
  DxfSplineData d;
  ForEachGroup(in, [&](const DxfGroup& g) {
    switch (g.code) {
      case 70: d.flags = DxfAtoi(g.value); break;
      case 71: d.degree = DxfAtoi(g.value); break;
      // Only the presence of the knot count is recorded; its value is not used here.
      case 72: d.hasKnotCount = true; break;
      case 73: d.controlCount = DxfAtoi(g.value); break;
      // Knots are scaled like coordinates. One common factor on all knots leaves a B-spline's
      // shape unchanged.
      case 40: d.knots.push_back(Coord(g.value)); break;
      case 10: d.ctrl.push_back({Coord(g.value), 0.0}); break;
      case 20:
        // A y belongs to the control point opened by the latest 10 group; before the first 10
        // there is none, so the value is dropped.
        if (!d.ctrl.empty()) d.ctrl.back().y = Coord(g.value);
        break;
      default: break;
    }
    return true;
  });
  switch (SampleDxfSpline(d, s.pts, maxPoints)) {
    case DxfSampleResult::Ok: return DxfRead::Ok;
    case DxfSampleResult::Skip: return DxfRead::Skip;
    case DxfSampleResult::TooLarge: return DxfRead::TooLarge;
  }
  return DxfRead::Skip;
}

}  // namespace

long long DxfCircleSegments(double radius) {
  const double c = std::ceil(radius / 40.0);
  // Radii up to 80 plotter units, zero and negative ones included, get 72 segments. Above that
  // each started 40 units adds 36: radius 400 gives c = 10 and 8 * 36 + 72 = 360.
  if (c <= 2.0) return 72;
  return static_cast<long long>((c - 2.0) * 36.0 + 72.0);
}

DxfRead ReadDxfEntity(DxfKind kind, DxfGroupReader& in, DxfShape& shape, std::size_t maxPoints) {
  shape.pts.clear();
  shape.closed = false;
  DxfRead r = DxfRead::Ok;
  switch (kind) {
    case DxfKind::Point: r = ReadPoint(in, shape); break;
    case DxfKind::Line: r = ReadLine(in, shape); break;
    case DxfKind::LwPolyline: r = ReadLwPolyline(in, shape); break;
    case DxfKind::Polyline: r = ReadPolyline(in, shape); break;
    case DxfKind::Arc: r = ReadArcOrCircle(in, shape, true, maxPoints); break;
    case DxfKind::Circle: r = ReadArcOrCircle(in, shape, false, maxPoints); break;
    case DxfKind::Ellipse: r = ReadEllipse(in, shape, maxPoints); break;
    case DxfKind::Spline: r = ReadSpline(in, shape, maxPoints); break;
  }
  if (r != DxfRead::Ok) return r;
  // POINT, LINE and both polyline readers are not given maxPoints, so their size is checked here.
  if (shape.pts.size() > maxPoints) return DxfRead::TooLarge;
  for (const CtlPoint& p : shape.pts)
    if (!InPlotRange(p.x) || !InPlotRange(p.y)) return DxfRead::Skip;
  return DxfRead::Ok;
}

void WriteDxfShape(DxfKind kind, const DxfShape& s, DxfHpglOut& out) {
  const std::vector<CtlPoint>& p = s.pts;
  const std::size_t n = p.size();
  switch (kind) {
    case DxfKind::Point:
      if (n == 0) return;
      out.Point("PU", p[0].x, p[0].y, ";");
      out.Point("PD", p[0].x, p[0].y, ";");
      return;
    case DxfKind::Line:
      for (std::size_t i = 0; i < n; ++i) out.Point(i == 0 ? "SP1;PU" : "PD", p[i].x, p[i].y, ";");
      return;
    case DxfKind::LwPolyline:
      if (n > 0) {
        out.Point("SP1;PU", p[0].x, p[0].y, ";");
        for (std::size_t i = 1; i < n; ++i) out.Point("PD", p[i].x, p[i].y, "");
        // The vertices before this carry no terminator, so the closing move starts with ';' to end
        // the last PD.
        if (s.closed) out.Point(";PD", p[0].x, p[0].y, "");
      }
      out.Text(";");
      return;
    case DxfKind::Polyline:
      if (n > 0) {
        out.Point("SP1;PU", p[0].x, p[0].y, ";");
        // Unlike LWPOLYLINE, which repeats PD for each vertex, this is one PD followed by a
        // comma-separated list.
        for (std::size_t i = 1; i < n; ++i) out.Point(i == 1 ? "PD" : ",", p[i].x, p[i].y, "");
        if (s.closed) out.Point(",", p[0].x, p[0].y, "");
      }
      out.Text(";");
      return;
    case DxfKind::Arc:
    case DxfKind::Circle:
      if (n == 0) return;
      out.Point("SP1;PU", p[0].x, p[0].y, ";");
      if (n == 2) {
        out.Point("PD", p[1].x, p[1].y, ";");
        return;
      }
      for (std::size_t i = 1; i < n; ++i)
        out.Point(i == 1 ? "PD" : ",", p[i].x, p[i].y, i + 1 == n ? ";" : "");
      return;
    case DxfKind::Ellipse:
    case DxfKind::Spline:
      for (std::size_t i = 0; i < n; ++i) out.Point(i == 0 ? "SP1;PU" : "PD", p[i].x, p[i].y, ";");
      return;
  }
}

void AppendBlockPolyline(const DxfShape& s, std::vector<CtlPoint>& dst) {
  dst.insert(dst.end(), s.pts.begin(), s.pts.end());
  // The repeated vertex is the extra point that ReadBlock allows for when it charges its budget.
  if (s.closed && !s.pts.empty()) dst.push_back(s.pts.front());
}
