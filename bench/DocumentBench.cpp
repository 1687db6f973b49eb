// Speed of the document's open pipeline on real-size markers, of opening small files, and of
// writing a marker as a job with labels as strokes and the cut order on.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "settings/AppGlobals.h"
#include "model/document/DocGlobals.h"
#include "model/document/Document.h"
#include "model/pages/PageGlobals.h"
#include "model/pages/PageOrder.h"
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

// The knife's pen-up travel between the starts of its groups in cut order, from the origin.
double KnifeTravel(CBRHPGLFile& file) {
  PatternList working;
  file.CopyPatterns(nullptr, &working);
  PrepareOutputCopy(file, working);
  GroupByPen(working);
  OrderCuts(working);
  double travel = 0.0, x = 0.0, y = 0.0;
  int group = -99;
  for (const CBRPattern& p : working) {
    if (p.m_cutOrder == -99 || p.m_cutOrder == group) continue;
    group = p.m_cutOrder;
    const CBRCoordinate s = p.GetStartPoint({0, 0});
    travel += std::sqrt((s.x - x) * (s.x - x) + (s.y - y) * (s.y - y));
    x = s.x;
    y = s.y;
  }
  return travel;
}

}  // namespace

static void BM_OpenDocument(benchmark::State& state) {
  UseProgramDefaults();
  TempFolder folder;
  g_currentDir = folder.path();
  MarkerOptions options;
  options.pieces = static_cast<int>(state.range(0));
  if (options.pieces > 1500) state.SetLabel("beyond the limits");
  const std::string text = GenerateMarkerHpgl(options);
  folder.Write("marker.plt", text);
  for (auto _ : state) {
    CBrelunsoft1Doc doc{CBRHPGLFile::NoSettings{}};
    doc.m_openDelay = std::chrono::milliseconds(0);
    doc.m_sizeLimit = std::max(doc.m_sizeLimit, text.size() + 1);  // 6,000 pieces: beyond the program's limit
    if (!doc.OnOpenDocument(folder.File("marker.plt"))) state.SkipWithError("open failed");
    state.PauseTiming();  // the model's teardown is not part of opening
    doc.GetPlotFile().RemoveAll(nullptr);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
// 375 and 1,500 pieces (about 2.3 and 9 MB): per byte the larger may take at most 1.3 times as
// long. 6,000 pieces lie beyond the file size limit and the fixed limits of the piece passes.
BENCHMARK(BM_OpenDocument)->Arg(375)->Arg(1500)->Arg(6000)->Unit(benchmark::kMillisecond);

// Opening a small file: a plot file of five pieces (about 25 KB) and a DXF drawing of three
// hundred lines and twenty circles. Here the time before any work (reading, buffers) weighs most.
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
      if (i % 15 == 0) text += "0\nCIRCLE\n8\n0\n10\n" + x + "\n20\n" + y + "\n40\n1\n";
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

// The whole Print chain on an opened marker: labels to strokes and the copy's passes, then the
// page writer with the cut order on (visit order, page split, page files and the job file).
// 0: the default marker as 12 pages; 1: the long strip of 1,500 pieces at the default page
// width, 60 pages, whose cut order has about 5,000 groups along a thin layout.
static void BM_WritePages(benchmark::State& state) {
  UseProgramDefaults();
  TempFolder folder;
  g_currentDir = folder.path();
  MarkerOptions options;
  const bool strip = state.range(0) == 1;
  options.longStrip = strip;
  if (strip) options.outlineRuns = 3;
  folder.Write("marker.plt", GenerateMarkerHpgl(options));
  g_outerContourCut = 1;  // the outer contours are cut: they are the knife's groups
  CBrelunsoft1Doc doc{CBRHPGLFile::NoSettings{}};
  doc.m_openDelay = std::chrono::milliseconds(0);
  if (!doc.OnOpenDocument(folder.File("marker.plt"))) state.SkipWithError("open failed");
  g_pathOpt = 1;
  if (!strip) g_pageWidth = doc.m_maxX / 12 + 1;
  doc.UpdateModelExtents();
  const std::string job = folder.File("temp.plt");
  for (auto _ : state) {
    PatternList working;
    doc.GetPlotFile().CopyPatterns(nullptr, &working);
    PrepareOutputCopy(doc.GetPlotFile(), working);
    if (!doc.GetPlotFile().WritePages(job, &working, true, false)) state.SkipWithError("write failed");
  }
  int outer = 0;
  for (const CBRPattern& p : doc.GetPlotFile().m_patterns)
    outer += p.m_kind == kKindOuterContour && p.GetLine() && p.GetLine()->m_pen == 4;
  state.counters["pages"] = g_pageCount.load();
  state.counters["knife_travel_m"] = KnifeTravel(doc.GetPlotFile()) / 40000.0;
  state.counters["knife_outer_elements"] = outer;
  g_pathOpt = 0;
  g_outerContourCut = 0;
  g_pageWidth = 60000;
}
BENCHMARK(BM_WritePages)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
