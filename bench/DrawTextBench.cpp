// Speed of drawing a label through the painter export the sample-text preview uses: 40
// characters of about 20 strokes each, fonts cached, into an 800 x 130 image.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <cstdio>
#include <string>
#include <vector>

#include "fontlib/Tesmar.h"
#include "tests/fontlib/FontBuilder.h"
#include "tests/support/TempFolder.h"

namespace {

// The text in the record's own box, (50, 100) to (800, 130), in the library's own font (Hershey
// simplex, about 10 strokes a character here) or in a built font whose every glyph is 20
// strokes zig-zagging over its full height, so that each stroke crosses the whole box.
void DrawText(benchmark::State& state, bool zigzag) {
  TempFolder dir;
  std::vector<fontbuild::Shape> shapes;
  for (unsigned c = 33; c < 127; ++c) shapes.push_back({c, fontbuild::ZigZag(20)});
  dir.Write("English.shx", fontbuild::ShapeFont(shapes, {10, 2, 0}));
  const std::string folder = zigzag ? dir.path() + "/" : std::string("FONTS");

  QImage image(800, 130, QImage::Format_RGB32);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, false);
  QPen pen(Qt::black);
  pen.setWidth(0);
  painter.setPen(pen);

  _FontDispPurpoAdjParam record(reinterpret_cast<std::intptr_t>(&painter), 0);
  std::snprintf(record.text, sizeof record.text, "%s", "Label-0123456789ABCDEFGHIJKLMNOPQRSTUVWX");
  std::snprintf(record.fontFolder, sizeof record.fontFolder, "%s", folder.c_str());
  if (!ShapeDrawInfoEx_Ex_(record, nullptr)) state.SkipWithError("nothing drawn");
  _FontDispPurpoAdjParam points = record;
  points.extra1 = 0;
  const CSArray<Vertex>* strokes = ShapePointsArr(points, nullptr);
  const double segments = strokes ? strokes->GetCount() / 2.0 : 0.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ShapeDrawInfoEx_Ex_(record, nullptr));
  }
  state.counters["draws/s"] = benchmark::Counter(double(state.iterations()),
                                                 benchmark::Counter::kIsRate);
  state.counters["segments"] = segments;
}
void BM_DrawText(benchmark::State& state) { DrawText(state, true); }
void BM_DrawTextLibraryFont(benchmark::State& state) { DrawText(state, false); }
BENCHMARK(BM_DrawText)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawTextLibraryFont)->Unit(benchmark::kMicrosecond);

}  // namespace
