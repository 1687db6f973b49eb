// Speed of the contour passes and the knife path on the generated marker (goal: the contour
// chain under 0.3 s for 1,500 pieces). The marker goes through the load passes and piece
// recognition outside the timing; the knife path runs on the output form (PU move + PD line).
#include <benchmark/benchmark.h>

#include <cmath>

#include "model/knife/KnifeCompensation.h"
#include "model/knife/KnifeCutPoint.h"
#include "model/passes/PassCleanup.h"
#include "model/passes/PassPieces.h"
#include "tests/support/MarkerGenerator.h"

namespace {

struct RecognisedMarker {
  PatternList strokes;                 // as piece recognition leaves it, for the classification
  std::vector<OuterContourBox> boxes;
  PatternList contours;                // after the contour passes, knife lines split for output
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
  RunLoadPasses(file);
  RecognisedMarker out;
  file.CopyPatterns(&file.m_patterns, &out.strokes);
  out.boxes = g_outerContourBoxes;
  file.MarkClosedContours(nullptr);
  file.ClassifyContours(nullptr);
  file.SetLineDirection(nullptr, -1);
  for (CBRPattern& p : file.m_patterns)
    if (p.IsLine() && (p.m_kind == kKindOuterContour || p.m_kind == kKindInnerContour)) p.SetPen(4);
  SplitPupdLines(file);
  file.CopyPatterns(&file.m_patterns, &out.contours);
  g_outerContourBoxes.clear();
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
  double outer = 0, inner = 0;
  for (const CBRPattern& p : file.m_patterns) {
    outer += p.m_kind == kKindOuterContour;
    inner += p.m_kind == kKindInnerContour;
  }
  state.counters["outer_lines"] = outer;
  state.counters["inner_lines"] = inner;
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
