// Speed of opening plot files whose lines all lie on one place: many strokes drawn over each
// other, whose ends meet by the hundred thousand. Work that grows faster than n log n in the
// number of lines at one place shows here first.
#include <benchmark/benchmark.h>

#include <string>

#include "model/document/Document.h"
#include "model/plot/ModelGlobals.h"
#include "settings/AppGlobals.h"
#include "tests/support/TempFolder.h"

namespace {

std::string Repeat(std::string head, const std::string& unit, std::size_t times) {
  head.reserve(head.size() + unit.size() * times);
  for (std::size_t i = 0; i < times; ++i) head += unit;
  return head;
}

std::string StackedFile(int row) {
  switch (row) {
    case 0: return Repeat("IN;SP1;", "PU0,0;PD1000,1000;", 97916);
    case 1: return Repeat("IN;SP1;", "PU0,0;PD1000,1000;", 522222);
    case 2: return Repeat("IN;SP1;PU0,0;", "PD2147483647,2147483647,-2147483648,-2147483648;", 195833);
    default: {
      std::string text = Repeat("IN;", "PU0,0;PD100,100;", 9502689 / 16 + 1);
      text.resize(9502689);  // one byte below the size the open refuses
      return text;
    }
  }
}

}  // namespace

static void BM_OpenStacked(benchmark::State& state) {
  g_viewScaleX = g_viewScaleY = 0.025f;
  g_visionFlag = 0;
  g_spType = 1;
  g_pageWidth = 60000;
  TempFolder folder;
  g_currentDir = folder.path();
  const std::string text = StackedFile(static_cast<int>(state.range(0)));
  folder.Write("stacked.plt", text);
  for (auto _ : state) {
    CBrelunsoft1Doc doc{CBRHPGLFile::NoSettings{}};
    doc.m_openDelay = std::chrono::milliseconds(0);
    if (!doc.OnOpenDocument(folder.File("stacked.plt"))) state.SkipWithError("open failed");
    state.PauseTiming();
    doc.GetPlotFile().RemoveAll(nullptr);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
// 0: 97,916 equal strokes (1.76 MB); 1: 522,222 of them (9.4 MB); 2: 195,833 strokes from
// corner to corner of the coordinate range (9.4 MB); 3: equal short strokes up to the size limit.
BENCHMARK(BM_OpenStacked)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
