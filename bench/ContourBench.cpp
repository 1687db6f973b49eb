// Speed of the contour passes and the knife path on the generated marker (goal: the contour
// chain under 0.3 s for 1,500 pieces). The marker is brought into the state piece recognition
// leaves it in: strokes as PUPD lines, outlines kind 51 with one box record per stroke, holes 52.
#include <benchmark/benchmark.h>

#include <cmath>

#include "model/KnifeCompensation.h"
#include "model/KnifeCutPoint.h"
#include "model/ModelGlobals.h"
#include "tests/support/MarkerGenerator.h"

namespace {

struct RecognisedMarker {
  PatternList strokes;                 // for the classification
  std::vector<OuterContourBox> boxes;
  PatternList contours;                // each chain one closed knife line, for the knife path
};

void Extend(OuterContourBox& b, const CBRLine& line) {
  for (const CBRCoordinate& p : line.m_points) {
    b.minX = std::min(b.minX, p.x);
    b.minY = std::min(b.minY, p.y);
    b.maxX = std::max(b.maxX, p.x);
    b.maxY = std::max(b.maxY, p.y);
  }
}

RecognisedMarker Recognise(int pieces) {
  MarkerOptions options;
  options.pieces = pieces;
  CBRHPGLFile file{CBRHPGLFile::NoSettings{}};
  BuildMarkerModel(options, file);
  RecognisedMarker out;
  // Strokes of one piece come before its label; a chain goes on while strokes meet end to end.
  std::vector<CBRLine> chain;
  bool outerSeen = false;
  int nextPiece = 1;
  auto flush = [&] {
    if (chain.empty()) return;
    const bool closed = chain.front().m_points.front() == chain.back().m_points.back();
    const int piece = closed ? nextPiece++ : 0;
    const int kind = !closed ? kKindLine : outerSeen ? kKindInnerContour : kKindOuterContour;
    OuterContourBox box{piece, INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    CBRLine whole("PUPD", 4, 0, 1);
    for (const CBRLine& s : chain) {
      Extend(box, s);
      whole.m_points.insert(whole.m_points.end(), s.m_points.begin() + (whole.m_points.empty() ? 0 : 1),
                            s.m_points.end());
    }
    for (CBRLine& s : chain) {
      out.strokes.emplace_back(kind, std::move(s), piece);
      if (kind == kKindOuterContour) out.boxes.push_back(box);
    }
    if (closed) out.contours.emplace_back(kind, std::move(whole), piece);
    outerSeen = outerSeen || (closed && kind == kKindOuterContour);
    chain.clear();
  };
  CBRCoordinate pen{0, 0};
  for (const CBRPattern& p : file.m_patterns) {
    if (p.m_kind == kKindLabel) {
      flush();
      outerSeen = false;
      out.strokes.push_back(p.Clone());
      continue;
    }
    const CBRLine* line = p.GetLine();
    if (!line || line->m_points.empty()) continue;
    if (line->m_command == "PU") {
      pen = line->m_points.back();
      continue;
    }
    CBRLine stroke("PUPD", 1, 0, 1);
    stroke.m_points.push_back(pen);
    stroke.m_points.insert(stroke.m_points.end(), line->m_points.begin(), line->m_points.end());
    if (!chain.empty() && chain.back().m_points.back() != pen) flush();
    pen = line->m_points.back();
    chain.push_back(std::move(stroke));
  }
  flush();
  return out;
}

const RecognisedMarker& Marker() {
  static const RecognisedMarker marker = Recognise(1500);
  return marker;
}

// The same marker inside a sheet outline of 50,000 points: every stroke is judged against it.
const RecognisedMarker& FramedMarker() {
  static const RecognisedMarker marker = [] {
    RecognisedMarker m = Recognise(1500);
    int32_t maxX = 0, maxY = 0;
    CBRHPGLFile(CBRHPGLFile::NoSettings{}).GetMaxCorner(&m.strokes, maxX, maxY);
    const double cx = maxX / 2.0, cy = maxY / 2.0;
    CBRLine sheet("PUPD", 4, 0, 1);
    constexpr int kPoints = 50000;
    for (int k = 0; k <= kPoints; ++k) {
      const double a = 2 * 3.14159265358979323846 * (k % kPoints) / kPoints;
      // A rounded square a little larger than the marker.
      const double c = std::cos(a), s = std::sin(a);
      const double r = 1.0 / std::pow(std::pow(std::abs(c), 8) + std::pow(std::abs(s), 8), 1.0 / 8);
      sheet.AddPoint(static_cast<int32_t>(cx + 0.75 * maxX * r * c), static_cast<int32_t>(cy + 0.75 * maxY * r * s));
    }
    const int piece = 1'000'000;
    OuterContourBox box{piece, INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    Extend(box, sheet);
    m.strokes.emplace_front(kKindOuterContour, std::move(sheet), piece);
    m.boxes.insert(m.boxes.begin(), box);
    return m;
  }();
  return marker;
}

void RunContourPasses(benchmark::State& state, const RecognisedMarker& marker) {
  CBRHPGLFile file{CBRHPGLFile::NoSettings{}};
  for (auto _ : state) {
    state.PauseTiming();
    file.CopyPatterns(&marker.strokes, &file.m_patterns);
    g_outerContourBoxes = marker.boxes;
    state.ResumeTiming();
    file.MarkClosedContours(nullptr);
    file.ClassifyContours(nullptr);
    file.SetLineDirection(nullptr, -1);
    file.SetOuterContourPen(nullptr, 4);
  }
  state.SetItemsProcessed(state.iterations() * 1500);
}

void BM_ContourPasses(benchmark::State& state) { RunContourPasses(state, Marker()); }
BENCHMARK(BM_ContourPasses)->Unit(benchmark::kMillisecond);
void BM_ContourPassesInSheet(benchmark::State& state) { RunContourPasses(state, FramedMarker()); }
BENCHMARK(BM_ContourPassesInSheet)->Unit(benchmark::kMillisecond);

void BM_KnifePath(benchmark::State& state) {
  const RecognisedMarker& marker = Marker();
  CBRHPGLFile file{CBRHPGLFile::NoSettings{}};
  KnifeCompSettings all;
  all.overcut = {true, 1000};
  all.leadIn = {true, 1000};
  all.arc = {true, 250, 5000, 1, 30};
  all.corner = {true, 500, 30, 180, 10};
  for (auto _ : state) {
    state.PauseTiming();
    file.CopyPatterns(&marker.contours, &file.m_patterns);
    state.ResumeTiming();
    for (CBRPattern& p : file.m_patterns) AutoSetCutPoint(p);
    ApplyKnifeCompensation(file.m_patterns, all, true);
  }
  state.SetItemsProcessed(state.iterations() * 1500);
}
BENCHMARK(BM_KnifePath)->Unit(benchmark::kMillisecond);

}  // namespace
