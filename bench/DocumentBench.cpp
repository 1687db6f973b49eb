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

// Opening a small file: a plot file of five pieces (about 30 KB) and a DXF drawing of a few
// hundred lines and circles. Here the time before any work (reading, buffers) weighs most.
static void BM_OpenSmallFile(benchmark::State& state) {
  UseProgramDefaults();
  TempFolder folder;
  g_currentDir = folder.path();
  const bool dxf = state.range(0) == 1;
  std::string text;
  if (dxf) {
    text = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n0\nENDSEC\n"
           "0\nSECTION\n2\nENTITIES\n";
    for (int i = 0; i < 300; ++i) {
      const std::string x = std::to_string(i % 20 * 30), y = std::to_string(i / 20 * 30);
      text += "0\nLINE\n8\n0\n10\n" + x + "\n20\n" + y + "\n11\n" + x + "\n21\n" + std::to_string(i / 20 * 30 + 20) + "\n";
      if (i % 3 == 0) text += "0\nCIRCLE\n8\n0\n10\n" + x + "\n20\n" + y + "\n40\n5\n";
    }
    text += "0\nENDSEC\n0\nEOF\n";
  } else {
    MarkerOptions options;
    options.pieces = 5;
    text = GenerateMarkerHpgl(options);
  }
  const std::string name = dxf ? "small.dxf" : "small.plt";
  folder.Write(name, text);
  for (auto _ : state) {
    CBrelunsoft1Doc doc{CBRHPGLFile::NoSettings{}};
    doc.m_openDelay = std::chrono::milliseconds(0);
    if (!doc.OnOpenDocument(folder.File(name))) state.SkipWithError("open failed");
  }
  state.counters["file_KB"] = static_cast<double>(text.size()) / 1e3;
}
BENCHMARK(BM_OpenSmallFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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
