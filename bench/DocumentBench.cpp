// Speed of the document's open pipeline on a real-size marker, and of writing it as a job of
// 12 pages with labels as strokes and the cut order on.
#include <benchmark/benchmark.h>

#include "settings/AppGlobals.h"
#include "model/document/Document.h"
#include "model/pages/PageGlobals.h"
#include "model/pages/PageWriter.h"
#include "model/plot/ModelGlobals.h"
#include "tests/support/MarkerGenerator.h"
#include "tests/support/TempFolder.h"

namespace {

void UseProgramDefaults() {
  g_viewScaleX = g_viewScaleY = 0.025f;
  g_visionFlag = 0;
  g_spType = 1;
  g_pageWidth = 60000;
  g_printType = 0;
}

}  // namespace

static void BM_OpenDocument(benchmark::State& state) {
  UseProgramDefaults();
  TempFolder folder;
  g_currentDir = folder.path();
  MarkerOptions options;
  options.pieces = 1500 * static_cast<int>(state.range(0));
  const std::string text = GenerateMarkerHpgl(options);
  folder.Write("marker.plt", text);
  for (auto _ : state) {
    CBrelunsoft1Doc doc{CBRHPGLFile::NoSettings{}};
    doc.m_openDelay = std::chrono::milliseconds(0);
    doc.m_sizeLimit = text.size() + 1;  // the larger marker is beyond the program's limit
    if (!doc.OnOpenDocument(folder.File("marker.plt"))) state.SkipWithError("open failed");
    state.PauseTiming();  // the model's teardown is not part of opening
    doc.GetPlotFile().RemoveAll(nullptr);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_OpenDocument)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

static void BM_WritePages(benchmark::State& state) {
  UseProgramDefaults();
  TempFolder folder;
  g_currentDir = folder.path();
  folder.Write("marker.plt", GenerateMarkerHpgl());
  CBrelunsoft1Doc doc{CBRHPGLFile::NoSettings{}};
  doc.m_openDelay = std::chrono::milliseconds(0);
  if (!doc.OnOpenDocument(folder.File("marker.plt"))) state.SkipWithError("open failed");
  g_pathOpt = 1;
  g_pageWidth = doc.m_maxX / 12 + 1;
  doc.UpdateModelExtents();
  const std::string job = folder.File("temp.plt");
  for (auto _ : state) {
    PatternList working;
    doc.GetPlotFile().CopyPatterns(nullptr, &working);
    PrepareOutputCopy(doc.GetPlotFile(), working);
    if (!doc.GetPlotFile().WritePages(job, &working, true, false)) state.SkipWithError("write failed");
  }
  state.counters["pages"] = g_pageCount.load();
  g_pathOpt = 0;
}
BENCHMARK(BM_WritePages)->Unit(benchmark::kMillisecond);
