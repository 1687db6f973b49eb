// Any bytes through the whole road of a file: the document's open pipeline (plot text or DXF),
// labels to strokes, pen groups, cut order, page splitting and the writers.
#include <cstddef>
#include <cstdint>
#include <string>

#include "settings/AppGlobals.h"
#include "model/plot/ModelGlobals.h"
#include "settings/Messages.h"
#include "model/document/Document.h"
#include "model/document/DocGlobals.h"
#include "model/pages/PageGlobals.h"
#include "model/pages/PageOrder.h"
#include "model/pages/PageSplit.h"
#include "model/pages/PageWriter.h"
#include "platform/ProgramFolder.h"

namespace {
class QuietMessages : public MessageSink {
 public:
  void ShowMessage(int, int, const std::string&) override {}
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // Runs once per process, at the first input of two bytes or more; later inputs reuse these
  // globals.
  static const bool ready = [] {
    g_currentDir = "/tmp";
    g_viewScaleX = g_viewScaleY = 0.025f;
    g_spType = 1;
    static QuietMessages quiet;
    SetMessageSink(&quiet);
    return true;
  }();
  (void)ready;
  // Byte 0 holds the switches: 0x16 means plot text (bit 0 clear), duplicates deleted, direction 1
  // and outer contours cut. Directions 0 and 3 both leave the lines as they are.
  const bool dxf = (data[0] & 1) != 0;
  g_cutter5DeleteDuplicate = (data[0] >> 1) & 1;
  g_cutterDirection = (data[0] >> 2) & 3;
  g_outerContourCut = (data[0] >> 4) & 1;
  // Gives 500 to 25235, never zero, so the page count can be divided by it.
  g_pageWidth = 500 + data[1] * 97;

  CBrelunsoft1Doc doc{CBRHPGLFile::NoSettings{}};
  doc.m_openDelay = std::chrono::milliseconds(0);
  if (!doc.LoadBytes(std::string(reinterpret_cast<const char*>(data) + 2, size - 2), dxf)) return 0;
  // Has to come before the split: LoadBytes leaves g_pageCount at the number of "PG" pairs, which
  // may be 0, and this call sets it to at least 1.
  doc.UpdateModelExtents();

  CBRHPGLFile& file = doc.GetPlotFile();
  PatternList working;
  file.CopyPatterns(nullptr, &working);
  PrepareOutputCopy(file, working);
  GroupByPen(working);
  OrderCuts(working);
  // Caps the work per input: an extent of 1000000 at width 500 would otherwise ask for 2000 pages.
  const int pages = g_pageCount.load() > 20 ? 20 : g_pageCount.load();
  std::string text;
  for (const PatternList& page : SplitIntoPages(working, PageGeometry::EqualWidth(pages, g_pageWidth))) {
    file.WriteAll(&page, text);
  }
  return 0;
}
