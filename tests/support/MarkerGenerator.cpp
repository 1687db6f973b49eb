// Marker generation: one walk over the pieces feeds either an HPGL text writer or a model
// builder, so the text and the model always describe the same marker.
#include "tests/support/MarkerGenerator.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <random>
#include <vector>

#include "model/plot/PlotModel.h"

namespace {

struct Stroke {
  std::vector<CBRCoordinate> points;  // first point is the pen-up move
  int slot = 1;
};

// The pen the reader makes of a slot with the shipped tool slots (SP3 the knife).
int PenOfSlot(int slot) { return slot == 3 ? 4 : 1; }

struct Piece {
  std::vector<Stroke> strokes;
  CBRCoordinate labelAt;
  std::string label;
};

// A closed ring of n points cut into `strokes` runs that share their end points.
void AddRing(const std::vector<CBRCoordinate>& ring, int strokes, std::vector<Stroke>& out) {
  const int n = static_cast<int>(ring.size());
  if (strokes < 1) strokes = 1;
  for (int s = 0; s < strokes; ++s) {
    const int from = s * n / strokes;
    const int to = (s + 1) * n / strokes;  // inclusive; ring[n] is ring[0]
    Stroke stroke;
    for (int i = from; i <= to; ++i) stroke.points.push_back(ring[i % n]);
    if (stroke.points.size() >= 2) out.push_back(std::move(stroke));
  }
}

template <typename Visit>
void WalkMarker(const MarkerOptions& o, Visit&& visit) {
  std::mt19937 rng(o.seed);
  std::uniform_real_distribution<double> wobble(0.85, 1.0);
  const double pi = 3.14159265358979323846;
  std::vector<int> places(static_cast<std::size_t>(std::max(0, o.pieces)));
  for (int k = 0; k < o.pieces; ++k) places[k] = k;
  if (o.shuffled) std::shuffle(places.begin(), places.end(), rng);
  Piece piece;
  for (int k = 0; k < o.pieces; ++k) {
    piece.strokes.clear();
    const int col = places[k] % o.columns, row = places[k] / o.columns;
    const double cx = 1000 + col * (o.pieceWidth + o.gap) + o.pieceWidth / 2.0;
    const double cy = 1000 + row * (o.pieceHeight + o.gap) + o.pieceHeight / 2.0;
    const double rx = o.pieceWidth / 2.0, ry = o.pieceHeight / 2.0;
    // A rounded, slightly irregular outline, counter-clockwise.
    const double a1 = wobble(rng), a2 = wobble(rng);
    std::vector<CBRCoordinate> ring;
    ring.reserve(o.outlinePoints);
    for (int i = 0; i < o.outlinePoints; ++i) {
      const double t = 2 * pi * i / o.outlinePoints;
      const double r = 0.92 + 0.08 * std::sin(3 * t) * a1;
      ring.push_back({static_cast<int32_t>(std::lround(cx + rx * r * a2 * std::cos(t))),
                      static_cast<int32_t>(std::lround(cy + ry * r * std::sin(t)))});
    }
    AddRing(ring, o.outlineStrokes, piece.strokes);
    if (o.notches) {
      // A V notch standing on the outline's first point, pointing inwards.
      const CBRCoordinate tip = ring[0];
      piece.strokes.push_back({{{tip.x - 60, tip.y + 80}, tip, {tip.x - 60, tip.y - 80}}});
    }
    // Everything so far but the notch is the outline.
    for (std::size_t i = 0; i + (o.notches ? 1 : 0) < piece.strokes.size(); ++i) piece.strokes[i].slot = o.outlineSlot;
    if (o.holePoints > 2) {
      std::vector<CBRCoordinate> hole;
      const double hr = std::min(rx, ry) * 0.15;
      for (int i = 0; i < o.holePoints; ++i) {
        const double t = 2 * pi * i / o.holePoints;
        hole.push_back({static_cast<int32_t>(std::lround(cx - rx * 0.4 + hr * std::cos(t))),
                        static_cast<int32_t>(std::lround(cy + hr * std::sin(t)))});
      }
      AddRing(hole, o.holeStrokes, piece.strokes);
    }
    piece.labelAt = {static_cast<int32_t>(cx), static_cast<int32_t>(cy - ry * 0.3)};
    piece.label = "Piece " + std::to_string(k + 1) + " size M";
    visit(piece);
  }
}

void AppendInt(std::string& out, int32_t v) {
  char buffer[16];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  out.append(buffer, end);
}

}  // namespace

MarkerOptions SampleMarkerOptions() {
  MarkerOptions o;
  o.pieces = 36;
  o.columns = 6;
  o.seed = 7;
  o.outlineSlot = 3;
  return o;
}

std::string GenerateMarkerHpgl(const MarkerOptions& options) {
  std::string out = "IN;SP1;";
  if (options.labels) out += "DT\x03;SI0.3,0.4;";
  int slot = 1;
  WalkMarker(options, [&](const Piece& piece) {
    for (const Stroke& s : piece.strokes) {
      if (s.slot != slot) {
        slot = s.slot;
        out += "SP";
        AppendInt(out, slot);
        out += ';';
      }
      out += "PU";
      AppendInt(out, s.points[0].x);
      out += ',';
      AppendInt(out, s.points[0].y);
      out += ";PD";
      for (std::size_t i = 1; i < s.points.size(); ++i) {
        if (i > 1) out += ',';
        AppendInt(out, s.points[i].x);
        out += ',';
        AppendInt(out, s.points[i].y);
      }
      out += ";";
    }
    if (options.labels) {
      if (slot != 1) {
        slot = 1;
        out += "SP1;";
      }
      out += "PU";
      AppendInt(out, piece.labelAt.x);
      out += ',';
      AppendInt(out, piece.labelAt.y);
      out += ";LB" + piece.label + "\x03\n";
    }
  });
  out += "PU0,0;SP0;\n";
  return out;
}

void BuildMarkerModel(const MarkerOptions& options, CBRHPGLFile& file) {
  PatternList& list = file.m_patterns;
  // "IN", "SP1", "DT" and "SI" make no element: they only set the reader's state.
  const int pen = 1;  // labels, the last move
  CBRCoordinate last{-1, -2};
  WalkMarker(options, [&](const Piece& piece) {
    for (const Stroke& s : piece.strokes) {
      if (s.points[0] == last) {
        // A move to where the pen already is makes no line.
        std::string text = "PU";
        AppendInt(text, s.points[0].x);
        text += ',';
        AppendInt(text, s.points[0].y);
        list.emplace_back(kKindOther, CBROtherStr(text));
      } else {
        CBRLine move("PU", PenOfSlot(s.slot), 0, 1);
        move.AddPoint(s.points[0].x, s.points[0].y);
        list.emplace_back(kKindLine, std::move(move));
      }
      CBRLine draw("PD", PenOfSlot(s.slot), 0, 1);
      for (std::size_t i = 1; i < s.points.size(); ++i) draw.AddPoint(s.points[i].x, s.points[i].y);
      list.emplace_back(kKindLine, std::move(draw));
      last = s.points.back();
    }
    if (options.labels) {
      CBRLBStr label;
      label.m_width = 0.3f;
      label.m_height = 0.4f;
      label.m_text = piece.label;
      label.m_position = piece.labelAt;
      list.emplace_back(kKindLabel, std::move(label));
      last = piece.labelAt;
    }
  });
  CBRLine home("PU", pen, 0, 1);
  home.AddPoint(0, 0);
  list.emplace_back(kKindLine, std::move(home));
  list.emplace_back(kKindOther, CBROtherStr("SP0"));  // no slot 0: kept as an other command
}

std::vector<CBRCoordinate> MarkerPieceStarts(const MarkerOptions& options) {
  std::vector<CBRCoordinate> starts;
  WalkMarker(options, [&](const Piece& piece) { starts.push_back(piece.strokes[0].points[0]); });
  return starts;
}
