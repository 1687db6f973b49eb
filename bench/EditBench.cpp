// Speed of the view on the benchmark marker (1,500 pieces, about 9 MB of HPGL): the display
// copy's re-layout, one click, one edit and its undo, and a paint of the 1600 x 900 viewport.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "app/EditSession.h"
#include "model/document/Document.h"
#include "settings/AppGlobals.h"
#include "tests/support/MarkerGenerator.h"

#ifdef BRELUN_BENCH_PAINT
#include <QImage>
#include <QPainter>

#include "app/DrawListPainter.h"
#endif

namespace {

constexpr int kViewportWidth = 1600, kViewportHeight = 900;

struct MarkerView {
  CBrelunsoft1Doc doc{CBRHPGLFile::NoSettings{}};
  EditSession session{doc};
  float fit = 1.0f;

  MarkerView() {
    g_viewScaleX = g_viewScaleY = 0.025f;
    doc.LoadBytes(GenerateMarkerHpgl(), false);
    int32_t maxX = 0, maxY = 0;
    doc.GetPlotFile().GetMaxCorner(nullptr, maxX, maxY);
    fit = std::max(maxX / 1200.0f, maxY / 780.0f) * 1.01f;
  }
  // Zoom level L draws at 1/2^(6-L) of the fit below 6 and L - 5 from 6.
  ViewMapping At(int level) const {
    const float f = level < 6 ? 1.0f / static_cast<float>(1 << (6 - level)) : static_cast<float>(level - 5);
    return {fit / f, kViewMargin, kViewMargin};
  }
};

MarkerView& Marker() {
  static MarkerView view;
  return view;
}

// The viewport over the middle of the drawing.
DrawRect Viewport(const EditSession& s) {
  int32_t w = 0, h = 0;
  s.Mapping();
  for (const CBRPattern& p : s.ViewPatterns())
    if (p.GetLine()) {
      int32_t x = 0, y = 0;
      p.GetMaxCorner(x, y);
      w = std::max(w, x);
      h = std::max(h, y);
    }
  const int32_t left = std::max(0, w / 2 - kViewportWidth / 2), top = std::max(0, h / 2 - kViewportHeight / 2);
  return {left, top, left + kViewportWidth - 1, top + kViewportHeight - 1};
}

}  // namespace

static void BM_ViewRelayout(benchmark::State& state) {
  MarkerView& m = Marker();
  for (auto _ : state) m.session.Relayout(m.At(6));
  state.counters["elements"] = static_cast<double>(m.session.ViewPatterns().size());
  state.counters["strokes"] = static_cast<double>(m.session.LabelStrokes().size());
}
BENCHMARK(BM_ViewRelayout)->Unit(benchmark::kMillisecond);

// A click with Line Draw on a pen line: the grid lookup and the hit tests, no change.
static void BM_HitTest(benchmark::State& state) {
  MarkerView& m = Marker();
  m.session.Relayout(m.At(6));
  m.session.LineDraw();
  const DrawRect view = Viewport(m.session);
  const CBRCoordinate at{(view.left + view.right) / 2, (view.top + view.bottom) / 2};
  for (auto _ : state) {
    m.session.Press(at);
    benchmark::DoNotOptimize(m.session.Release(at));
  }
  m.session.CancelEdit();
}
BENCHMARK(BM_HitTest)->Unit(benchmark::kMicrosecond);

// Line Cut on one outline, then Ctrl+Z.
static void BM_EditStep(benchmark::State& state) {
  MarkerView& m = Marker();
  m.session.Relayout(m.At(6));
  // The first piece's outline: its move start lies on it.
  CBRCoordinate at{};
  for (const CBRPattern& p : m.session.ViewPatterns())
    if (p.IsMoveLine() && p.m_kind == kKindOuterContour) {
      at = p.GetLine()->m_points.front();
      break;
    }
  m.session.LineCut();
  for (auto _ : state) {
    m.session.Press(at);
    if (!m.session.Release(at).stepTaken) state.SkipWithError("no step");
    m.session.Undo();
  }
  m.session.CancelEdit();
  // The history's size after 1,000 such steps (999 kept), on a marker of its own.
  MarkerView scratch;
  EditSession& s = scratch.session;
  s.Relayout(scratch.At(6));
  for (int i = 0; i < 1000; ++i) {
    if (i % 2) s.LineDraw();
    else s.LineCut();
    s.Press(at);
    s.Release(at);
  }
  state.counters["history_kB_line_steps"] = static_cast<double>(s.HistoryBytes()) / 1024.0;
  // Then 1,000 steps that each change every outline: pens, and the direction of every contour.
  for (int i = 0; i < 500; ++i) s.OuterContour(i % 2 ? 1 : 4);
  s.OuterContour(4);
  for (int i = 0; i < 500; ++i) s.CuttingDirection(i % 2 ? 1 : -1);
  state.counters["history_kB_whole_job_steps"] = static_cast<double>(s.HistoryBytes()) / 1024.0;
}
BENCHMARK(BM_EditStep)->Unit(benchmark::kMicrosecond);

#ifdef BRELUN_BENCH_PAINT
// The viewport painted at the fit (level 6) and at level 10, with the model's colours.
static void BM_PaintView(benchmark::State& state) {
  MarkerView& m = Marker();
  m.session.Relayout(m.At(static_cast<int>(state.range(0))));
  const ColorRef colors[6] = {0xFF0000, 0x0000FF, 0x00C000, 0x0080FF, 0xFFFFFF, 0x800080};
  PageGuideValues guides;
  guides.pageWidth = 60000;
  guides.pageHeight = 48000;
  guides.pageCount = 8;
  const DrawRect view = state.range(0) == 6 ? DrawRect{0, 0, kViewportWidth - 1, kViewportHeight - 1} : Viewport(m.session);
  QImage image(kViewportWidth, kViewportHeight, QImage::Format_RGB32);
  DrawList canvas;
  std::size_t points = 0;
  for (auto _ : state) {
    canvas.Clear();
    canvas.m_clip = view;
    m.session.Paint(canvas, colors, guides);
    QPainter painter(&image);
    painter.fillRect(image.rect(), QColor(128, 128, 128));
    PaintDrawList(painter, canvas, QPoint(view.left, view.top));
    points = canvas.m_points.size();
  }
  state.counters["points_painted"] = static_cast<double>(points);
}
BENCHMARK(BM_PaintView)->Arg(6)->Arg(10)->Unit(benchmark::kMillisecond);
#endif
