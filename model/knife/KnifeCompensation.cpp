// Knife compensation passes. Each knife path is gathered as one point run (the move's point,
// then the drawn points), reworked in doubles and rounded back to plotter units, and written
// back only when a pass added something, so a pass that does nothing leaves the line untouched.
#include "model/knife/KnifeCompensation.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDefaultStepDegrees = 10.0;
constexpr int kKnifePen = 4;

// One knife path of the list: the move before it (when the drawn line is a PD line after a PU
// move) and the drawn line.
struct KnifePath {
  CBRLine* move = nullptr;
  CBRLine* drawn = nullptr;
  bool hole = false;  // an inner contour: its waste lies inside it

  std::vector<CBRCoordinate> Points() const {
    std::vector<CBRCoordinate> pts;
    pts.reserve(drawn->m_points.size() + 1);
    if (move) pts.push_back(move->m_points.back());
    pts.insert(pts.end(), drawn->m_points.begin(), drawn->m_points.end());
    return pts;
  }
  void Store(const std::vector<CBRCoordinate>& pts) const {
    if (move) {
      move->m_points.back() = pts.front();
      drawn->m_points.assign(pts.begin() + 1, pts.end());
    } else {
      drawn->m_points = pts;
    }
  }
};

template <typename Visit>
void ForEachKnifePath(PatternList& list, Visit&& visit) {
  CBRPattern* previous = nullptr;
  for (CBRPattern& pattern : list) {
    CBRLine* line = pattern.IsLine() ? pattern.GetLine() : nullptr;
    if (line && line->m_pen == kKnifePen && !line->m_points.empty() &&
        (line->m_command == "PD" || line->m_command == "PUPD")) {
      KnifePath path{nullptr, line, pattern.m_kind == kKindInnerContour};
      if (line->m_command == "PD" && previous && previous->IsMoveLine() &&
          !previous->GetLine()->m_points.empty())
        path.move = previous->GetLine();
      visit(path);
    }
    previous = &pattern;
  }
}

struct Vec {
  double x = 0, y = 0;
};

Vec Diff(CBRCoordinate a, CBRCoordinate b) {
  return {static_cast<double>(b.x) - a.x, static_cast<double>(b.y) - a.y};
}
double Norm(Vec v) { return std::hypot(v.x, v.y); }

CBRCoordinate Round(double x, double y) {
  auto clamp32 = [](double v) {
    v = std::round(v);
    return static_cast<int32_t>(std::clamp(v, -2147483648.0, 2147483647.0));
  };
  return {clamp32(x), clamp32(y)};
}

bool IsClosed(const std::vector<CBRCoordinate>& pts) {
  return pts.size() >= 3 && pts.front() == pts.back();
}

double PathLength(const std::vector<CBRCoordinate>& pts) {
  double total = 0;
  for (std::size_t i = 1; i < pts.size(); ++i) total += Norm(Diff(pts[i - 1], pts[i]));
  return total;
}

bool InRange(double turn, int from, int to) {
  // Whole-degree settings; a tiny slack keeps a drawn 90-degree corner at 90.
  return from <= to && turn >= from - 1e-9 && turn <= to + 1e-9;
}

bool Overcut(std::vector<CBRCoordinate>& pts, double length) {
  if (!IsClosed(pts) || length <= 0) return false;
  const double contour = PathLength(pts);
  if (contour <= 5.0) return false;
  double remaining = std::min(length, contour);
  const std::size_t n = pts.size();
  bool added = false;
  for (std::size_t i = 1; i < n && remaining > 1e-9; ++i) {
    const Vec d = Diff(pts[i - 1], pts[i]);
    const double seg = Norm(d);
    if (seg == 0) continue;
    if (seg <= remaining + 1e-9) {
      pts.push_back(pts[i]);
      remaining -= seg;
    } else {
      const double t = remaining / seg;
      const CBRCoordinate end = Round(pts[i - 1].x + d.x * t, pts[i - 1].y + d.y * t);
      if (end != pts.back()) pts.push_back(end);
      remaining = 0;
    }
    added = true;
  }
  return added;
}

// The lead-in point of a closed contour: `length` from its start, perpendicular to its first
// side, in the waste: outside an outer contour, inside a hole, so the drop never marks the
// piece. Worked out on the contour as drawn, before other passes add points.
std::optional<CBRCoordinate> LeadInPoint(const std::vector<CBRCoordinate>& pts, double length, bool hole) {
  if (!IsClosed(pts) || length < 0.5) return std::nullopt;
  std::size_t j = 1;
  while (j < pts.size() && pts[j] == pts[0]) ++j;
  if (j == pts.size()) return std::nullopt;
  const Vec d = Diff(pts[0], pts[j]);
  const double len = Norm(d);
  // Shoelace sum above 0: clockwise with y up, the inside lies on the right of the path.
  double sum = 0;
  for (std::size_t i = 1; i < pts.size(); ++i)
    sum += (static_cast<double>(pts[i].x) - pts[i - 1].x) * (static_cast<double>(pts[i].y) + pts[i - 1].y);
  Vec outward = sum > 0 ? Vec{-d.y / len, d.x / len} : Vec{d.y / len, -d.x / len};
  if (hole) outward = {-outward.x, -outward.y};
  const CBRCoordinate lead = Round(pts[0].x + outward.x * length, pts[0].y + outward.y * length);
  if (lead == pts[0]) return std::nullopt;
  return lead;
}

// How one kind of vertex is swivelled round.
struct SwivelRule {
  bool on = false;
  double radius = 0;        // plotter units
  int angleFrom = 0, angleTo = 0;
  double stepDegrees = kDefaultStepDegrees;
  double shortBelow = 0;    // > 0: both neighbouring segments must be shorter (a curve)
};

SwivelRule ArcRule(const ArcCompSettings& s) {
  return {s.on, MicrometresToUnits(s.offsetUm), s.angleFrom, s.angleTo, kDefaultStepDegrees,
          std::max(0.0, MicrometresToUnits(s.shortSegmentUm))};
}

SwivelRule CornerRule(const CornerCompSettings& s) {
  double step = s.stepDegrees;
  if (step <= 0) step = kDefaultStepDegrees;
  if (step > 90) step = 90;
  return {s.on, MicrometresToUnits(s.radiusUm), s.angleFrom, s.angleTo, step, 0.0};
}

bool Applies(const SwivelRule& rule, double turn, double inLen, double outLen) {
  if (!rule.on || rule.radius < 1.0 || !InRange(turn, rule.angleFrom, rule.angleTo)) return false;
  // The swivel ends on the next side and starts where the blade reaches the vertex: sides
  // shorter than the radius would send the axis back over the path.
  if (inLen < rule.radius || outLen < rule.radius) return false;
  if (rule.shortBelow > 0 && (inLen >= rule.shortBelow || outLen >= rule.shortBelow)) return false;
  return true;
}

void EmitAdded(std::vector<CBRCoordinate>& out, CBRCoordinate p) {
  if (out.empty() || out.back() != p) out.push_back(p);
}

// The overshoot past vertex v along the incoming direction, the arc round v from the incoming
// to the outgoing direction, and its end on the outgoing side.
void EmitSwivel(std::vector<CBRCoordinate>& out, CBRCoordinate v, Vec in, Vec outDir, double turn,
                double radius, double step) {
  const double a0 = std::atan2(in.y, in.x);
  const double cross = in.x * outDir.y - in.y * outDir.x;
  const double sign = cross >= 0 ? 1.0 : -1.0;
  const int steps = std::max(1, static_cast<int>(std::ceil(turn / step - 1e-9)));
  EmitAdded(out, Round(v.x + radius * in.x, v.y + radius * in.y));
  for (int k = 1; k < steps; ++k) {
    const double a = a0 + sign * (turn * kPi / 180.0) * k / steps;
    EmitAdded(out, Round(v.x + radius * std::cos(a), v.y + radius * std::sin(a)));
  }
  EmitAdded(out, Round(v.x + radius * outDir.x, v.y + radius * outDir.y));
}

// Swivels at the vertices that the corner rule (first) or the arc rule takes. For a closed path
// the closing vertex counts too, turning onto the first side.
bool Swivel(std::vector<CBRCoordinate>& pts, const SwivelRule& corner, const SwivelRule& arc) {
  if ((!corner.on && !arc.on) || pts.size() < 3) return false;
  const bool closed = IsClosed(pts);
  const std::size_t n = pts.size();
  std::vector<CBRCoordinate> out;
  bool added = false;
  out.reserve(n);
  out.push_back(pts[0]);
  for (std::size_t i = 1; i < n; ++i) {
    out.push_back(pts[i]);
    const bool last = i == n - 1;
    if (last && !closed) break;
    const CBRCoordinate prev = pts[i - 1];
    const CBRCoordinate next = last ? pts[1] : pts[i + 1];
    if (prev == pts[i] || next == pts[i]) continue;
    const Vec in = Diff(prev, pts[i]), outSide = Diff(pts[i], next);
    const double inLen = Norm(in), outLen = Norm(outSide);
    const Vec u{in.x / inLen, in.y / inLen}, w{outSide.x / outLen, outSide.y / outLen};
    const double turn = std::acos(std::clamp(u.x * w.x + u.y * w.y, -1.0, 1.0)) * 180.0 / kPi;
    const SwivelRule* rule = Applies(corner, turn, inLen, outLen) ? &corner
                             : Applies(arc, turn, inLen, outLen) ? &arc
                                                                 : nullptr;
    if (!rule) continue;
    EmitSwivel(out, pts[i], u, w, turn, rule->radius, rule->stepDegrees);
    added = true;
  }
  if (added) pts.swap(out);
  return added;
}

}  // namespace

void ApplyOvercut(PatternList& list, const OvercutSettings& settings) {
  ApplyKnifeCompensation(list, {settings, {}, {}, {}}, false);
}

void ApplyLeadIn(PatternList& list, const LeadInSettings& settings) {
  ApplyKnifeCompensation(list, {{}, settings, {}, {}}, true);
}

void ApplyArcCompensation(PatternList& list, const ArcCompSettings& settings) {
  ApplyKnifeCompensation(list, {{}, {}, settings, {}}, false);
}

void ApplyCornerCompensation(PatternList& list, const CornerCompSettings& settings) {
  ApplyKnifeCompensation(list, {{}, {}, {}, settings}, false);
}

void ApplyKnifeCompensation(PatternList& list, const KnifeCompSettings& settings, bool withLeadIn) {
  const bool overcut = settings.overcut.on;
  const double overcutLength = MicrometresToUnits(settings.overcut.lengthUm);
  const bool leadIn = withLeadIn && settings.leadIn.on;
  const double leadInLength = MicrometresToUnits(settings.leadIn.lengthUm);
  const SwivelRule corner = CornerRule(settings.corner), arc = ArcRule(settings.arc);
  if (!overcut && !leadIn && !corner.on && !arc.on) return;
  ForEachKnifePath(list, [&](const KnifePath& path) {
    std::vector<CBRCoordinate> pts = path.Points();
    // A PD line without its move has nowhere to drop the knife before it.
    const bool canLead = leadIn && !(path.drawn->m_command == "PD" && !path.move);
    const std::optional<CBRCoordinate> lead =
        canLead ? LeadInPoint(pts, leadInLength, path.hole) : std::nullopt;
    bool changed = overcut && Overcut(pts, overcutLength);
    changed = Swivel(pts, corner, arc) || changed;
    if (lead) {
      // The lead-in point becomes the move's point: the knife drops there and enters the
      // contour at its first point.
      pts.insert(pts.begin(), *lead);
      changed = true;
    }
    if (changed) path.Store(pts);
  });
}
