// Builders of small models for the pass tests, and the random stroke sets of the comparison
// with the whole-list forms. Coordinates sit on a coarse lattice so that ends meet exactly,
// with deliberate offsets of 2 and 3 units where a near miss is wanted.
#include "tests/passes/PassFixtures.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace fixture {

// Every line built here gets line type 0 and read word 1, so fixtures differ only in command, pen
// and points. The points are taken as given, an empty list included.
CBRPattern Line(const std::string& command, const std::vector<CBRCoordinate>& points, int pen) {
  CBRLine line(command, pen, 0, 1);
  line.m_points = points;
  return CBRPattern(kKindLine, std::move(line));
}

// The explicit vector picks the other overload. Passing the braced list straight on would choose
// this one again and recurse without end.
CBRPattern Line(const std::string& command, std::initializer_list<CBRCoordinate> points, int pen) {
  return Line(command, std::vector<CBRCoordinate>(points), pen);
}

CBRPattern Label(CBRCoordinate at, const std::string& text) {
  CBRLBStr label;
  label.m_text = text;
  label.m_position = at;
  return CBRPattern(kKindLabel, label);
}

CBRPattern Other(const std::string& text) { return CBRPattern(kKindOther, CBROtherStr(text)); }

// A count of one or less gives a single closed line of five points. Any larger count gives four
// strokes, one per side, each starting where the one before it ends.
std::vector<CBRPattern> RectangleStrokes(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int strokes) {
  // The first corner is repeated at the end so that side s can run from corner s to corner s + 1,
  // the fourth side included.
  const std::vector<CBRCoordinate> corners{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
  std::vector<CBRPattern> out;
  if (strokes <= 1) {
    out.push_back(Line("PUPD", corners));
    return out;
  }
  for (int s = 0; s < 4; ++s) out.push_back(Pupd({corners[static_cast<std::size_t>(s)], corners[static_cast<std::size_t>(s) + 1]}));
  return out;
}

namespace {

// Holds one random set while it is built. Each choice draws from the one generator, so adding,
// removing or moving a draw changes what every later seed-dependent choice gives.
struct Maker {
  std::mt19937 rng;
  std::vector<std::vector<CBRCoordinate>> strokes;  // drawn lines, in the order made
  std::vector<std::vector<CBRCoordinate>> outlines;

  // Both bounds are included, and lo must not exceed hi.
  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
  bool Chance(int percent) { return Uniform(1, 100) <= percent; }

  // Sorting the angles makes the vertices go round the centre in one direction. Offsets are
  // rounded to multiples of 20: radius 80 at angle 0.5 gives 70.2 and 38.4, which become 80 and
  // 40. The result has at least two points, which RandomStrokes needs when it reads host[1].
  std::vector<CBRCoordinate> Polygon(int cx, int cy, int radius) {
    const int n = Uniform(3, 7);
    std::vector<double> angles;
    for (int i = 0; i < n; ++i) angles.push_back(std::uniform_real_distribution<double>(0, 6.283)(rng));
    std::sort(angles.begin(), angles.end());
    std::vector<CBRCoordinate> pts;
    for (double a : angles) {
      const CBRCoordinate p{cx + static_cast<int32_t>(std::lround(radius * std::cos(a) / 20) * 20),
                            cy + static_cast<int32_t>(std::lround(radius * std::sin(a) / 20) * 20)};
      // Two close angles can round to the same lattice point, which is then taken once. Doubled
      // points come only from the chance below.
      if (pts.empty() || !(pts.back() == p)) pts.push_back(p);
      if (Chance(8)) pts.push_back(p);  // a doubled point
    }
    if (pts.size() < 3) pts.push_back({cx, cy + radius});
    return pts;
  }

  // Cuts the closed outline into strokes at some of its vertices.
  void Stroke(const std::vector<CBRCoordinate>& outline) {
    std::vector<CBRCoordinate> ring = outline;
    // Repeating the first vertex closes the ring, so the last stroke ends where the first begins.
    ring.push_back(outline.front());
    // This is a target, not a count. With five vertices the ring has six points, and a target of 3
    // cuts each inner vertex with a chance of 300 / 6 = 50 percent.
    const int pieces = Uniform(1, std::min<int>(5, static_cast<int>(outline.size())));
    std::vector<std::size_t> cuts{0};
    for (std::size_t i = 1; i + 1 < ring.size(); ++i)
      if (Chance(100 * pieces / static_cast<int>(ring.size()))) cuts.push_back(i);
    cuts.push_back(ring.size() - 1);
    for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
      // The extra 1 keeps the cut vertex in this stroke as well as in the next, so neighbouring
      // strokes meet exactly until an offset is applied.
      std::vector<CBRCoordinate> s(ring.begin() + static_cast<std::ptrdiff_t>(cuts[k]),
                                   ring.begin() + static_cast<std::ptrdiff_t>(cuts[k + 1]) + 1);
      if (Chance(30)) std::reverse(s.begin(), s.end());
      // An offset of 2 still passes the near test and one of 3 fails it, so both sides of that
      // limit turn up.
      if (Chance(10)) s.front().x += Chance(50) ? 2 : 3;  // near miss
      if (Chance(5)) s.back().y -= Chance(50) ? 2 : 3;
      strokes.push_back(std::move(s));
    }
  }
};

}  // namespace

// Appends to `out` without clearing it. Geometry is finished and shuffled first, and only then
// written as plot commands, so each stroke stays together in the output.
void RandomStrokes(uint32_t seed, PatternList& out) {
  Maker m{std::mt19937(seed), {}, {}};
  const int pieces = m.Uniform(1, 4);
  for (int p = 0; p < pieces; ++p) {
    std::vector<CBRCoordinate> outline;
    if (!m.outlines.empty() && m.Chance(25)) {
      // A nested piece inside an earlier one.
      const std::vector<CBRCoordinate>& host = m.outlines[static_cast<std::size_t>(m.Uniform(0, static_cast<int>(m.outlines.size()) - 1))];
      // The centre is the midpoint of the host's first edge, so the small piece can also reach
      // across that edge. Halving before adding keeps the sum small.
      outline = m.Polygon(host.front().x / 2 + host[1].x / 2, host.front().y / 2 + host[1].y / 2, 80);
    } else if (!m.outlines.empty() && m.Chance(25)) {
      // A piece sharing an edge with an earlier one.
      const std::vector<CBRCoordinate>& host = m.outlines.back();
      outline = {host[0], host[1], {host[1].x + 200, host[1].y + 300}};
    } else {
      outline = m.Polygon(m.Uniform(0, 30) * 100, m.Uniform(0, 30) * 100, m.Uniform(3, 40) * 20);
    }
    m.outlines.push_back(outline);
    m.Stroke(outline);
  }
  // Notches, T-junctions between pieces, loose strokes, a loop drawn twice.
  const int extras = m.Uniform(0, 5);
  for (int e = 0; e < extras; ++e) {
    const std::vector<CBRCoordinate>& o = m.outlines[static_cast<std::size_t>(m.Uniform(0, static_cast<int>(m.outlines.size()) - 1))];
    const CBRCoordinate v = o[static_cast<std::size_t>(m.Uniform(0, static_cast<int>(o.size()) - 1))];
    // All extras hang on an existing vertex v. Case 3 starts 3 units off v and ends within 2, yet
    // its own two ends are near each other, so it looks closed by itself.
    switch (m.Uniform(0, 4)) {
      case 0: m.strokes.push_back({v, {v.x + 40, v.y + 60}}); break;
      case 1: m.strokes.push_back({{v.x - 20, v.y + 60}, v, {v.x + 20, v.y + 60}}); break;
      case 2: {
        const std::vector<CBRCoordinate>& o2 = m.outlines.front();
        m.strokes.push_back({v, o2[static_cast<std::size_t>(m.Uniform(0, static_cast<int>(o2.size()) - 1))]});
        break;
      }
      case 3: m.strokes.push_back({{v.x + 3, v.y}, {v.x + 300, v.y + 100}, {v.x + 2, v.y + 2}}); break;
      default: {
        // The outline runs round twice and passes its start point in the middle, which is where
        // SplitClosedLoops has to cut.
        std::vector<CBRCoordinate> twice = o;
        twice.insert(twice.end(), o.begin(), o.end());
        twice.push_back(o.front());
        m.strokes.push_back(std::move(twice));
      }
    }
  }
  // Gives RemoveDuplicateLines something to find, provided both copies later draw the same pen and
  // the same form.
  if (m.Chance(20)) m.strokes.push_back(m.strokes[static_cast<std::size_t>(m.Uniform(0, static_cast<int>(m.strokes.size()) - 1))]);
  // Nesting programs do not plot in outline order.
  for (std::size_t i = 0; i < m.strokes.size(); ++i)
    if (m.Chance(25)) std::swap(m.strokes[i], m.strokes[static_cast<std::size_t>(m.Uniform(0, static_cast<int>(m.strokes.size()) - 1))]);

  for (const std::vector<CBRCoordinate>& s : m.strokes) {
    if (m.Chance(10)) out.push_back(Other("VS10"));
    const int pen = m.Chance(90) ? 4 : 1;
    if (m.Chance(60)) {
      if (m.Chance(10)) out.push_back(Line("PU", {{s.front().x + 500, s.front().y}}, pen));
      out.push_back(Line("PU", {s.front()}, pen));
      if (m.Chance(10)) out.push_back(Label(s.front()));
      // The PU line already holds the first point, so the PD line carries the others. Strokes have
      // at least two points, so this is not empty.
      std::vector<CBRCoordinate> rest(s.begin() + 1, s.end());
      // 5 - pen swaps pens 4 and 1, giving a draw whose pen differs from that of its move.
      out.push_back(Line("PD", rest, m.Chance(95) ? pen : 5 - pen));
    } else {
      out.push_back(Line("PUPD", s, pen));
    }
  }
}

}  // namespace fixture
