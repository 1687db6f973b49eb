// The page writer. It works on a copy of the list, so the document's model never takes on the
// compensation or the cut order of one output (a second save would otherwise compensate twice).
// Files are checked as they are written; on any failure the job file is removed.
#include "model/pages/PageWriter.h"

#include <algorithm>
#include <filesystem>

#include "model/plot/ModelGlobals.h"
#include "settings/AppGlobals.h"
#include "settings/Messages.h"
#include "model/plot/HpglWriter.h"
#include "model/pages/PageGlobals.h"
#include "model/pages/PageOrder.h"
#include "platform/FileReplace.h"

namespace {

// A limit only for calls with flagA or flagB set: 99 pages pass, 100 are refused before anything
// is written.
constexpr int kMaxPages = 99;
// In bytes of page text: a page of 20 bytes still gets its own file but is left out of the job,
// one of 21 goes in.
constexpr std::size_t kShortestPage = 21;

struct ElementWriter {
  explicit ElementWriter(const CBRLBStr& start, const HpglWriteOptions& options) : state(start), options(options) {}

  // The element's tool, then its text. "IN;" stays out of pages: each page starts with its own.
  void Write(const CBRPattern& p, std::string& out) {
    std::string text;
    // An element dropped here adds no tool command either and leaves the label state as it was.
    if (!WriteElementText(p, state, options, text) || text == "IN;") return;
    out += p.GetPen() == 4 ? "SP3;" : "SP1;";
    out += text;
    // Updated only after the text is written, so each element is written against the state its
    // predecessors left.
    state.UpdateLabelState(p);
  }

  HpglWriteState state;
  HpglWriteOptions options;
};

// The error_code overload does not throw, so a file that is already gone is no problem on the
// failure paths.
void RemoveQuietly(const std::string& path) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
}

}  // namespace

PageWriterOptions PageWriterOptions::FromProgram() {
  PageWriterOptions o;
  o.printType = g_printType;
  o.deviceType = g_deviceType;
  o.pathOpt = g_pathOpt != 0;
  o.visionFlag = g_visionFlag;
  o.pageCount = g_pageCount;
  o.pageWidth = g_pageWidth;
  PageBordersFor(g_modelMaxX, o.borders);
  o.baseName = g_outputBaseName;
  o.knife.overcut = {g_cutter2Compen != 0, g_lengthCompen};
  o.knife.leadIn = {g_cutter4Compen != 0, g_length2Compen};
  o.knife.arc = {g_cutter3Compen != 0, g_radius1Compen, g_length1Compen, g_angle3Compen, g_angle4Compen};
  o.knife.corner = {g_cutter1Compen != 0, g_radiusCompen, g_angle5Compen, g_angle6Compen, g_angleCompen};
  o.dashedHalfCut = g_halfCutType == 1;
  o.dashLength = g_dashLength;
  return o;
}

// Widths add up, times 40, until the first one that is not positive; later widths are ignored even
// if positive. Unused borders all get maxX + 1, beyond every point of the model. With maxX 10000
// and widths 100, 50, 0, 80 the table starts 0, 4000, 6000, 10001, 10001.
void PageBordersFor(int32_t maxX, int32_t borders[11]) {
  // Widened first, because maxX + 1 would overflow at INT32_MAX; the result is capped when stored.
  const int64_t unused = static_cast<int64_t>(maxX) + 1;
  borders[0] = 0;
  int64_t at = 0;
  bool inUse = true;
  for (int k = 0; k < kPanelCount; ++k) {
    inUse = inUse && g_panelWidths[k] > 0;
    if (inUse) at += 40 * static_cast<int64_t>(g_panelWidths[k]);
    const int64_t border = inUse ? at : unused;
    borders[k + 1] = static_cast<int32_t>(std::min<int64_t>(border, INT32_MAX));
  }
}

bool HasCrossPageLines(const PatternList& list, const PageGeometry& geometry) {
  if (geometry.pageCount < 2) return false;
  bool havePen = false;
  CBRCoordinate pen;
  for (const CBRPattern& p : list) {
    const CBRLine* line = p.GetLine();
    if (!line || !IsLineKind(p.m_kind) || line->m_points.empty()) continue;
    // A "PD" line starts where the pen was left, so even a single point can cross: with pages 4000
    // wide, a pen at 3900 and a point at 4100 give pages 0 and 1.
    int page = geometry.PageOf((havePen && line->m_command == "PD" ? pen : line->m_points.front()).x);
    if (line->m_command != "PU") {
      for (const CBRCoordinate& c : line->m_points)
        if (geometry.PageOf(c.x) != page) return true;
    }
    // "PU" lines never count as crossing, but they move the pen and so set the start of the next
    // "PD".
    pen = line->m_points.back();
    havePen = true;
  }
  return false;
}

bool WritePages(CBRHPGLFile& file, const std::string& path, const PatternList* list, bool flagA,
                bool flagB, const PageWriterOptions& options) {
  const bool limited = flagA || flagB;
  if (limited && options.pageCount > kMaxPages) {
    ShowMessage(5, 1);
    return false;
  }

  PatternList work;
  file.CopyPatterns(list ? list : &file.m_patterns, &work);
  if (options.printType == 0) {
    GroupByPen(work);
  } else if (options.printType == 1 && options.deviceType == 0) {
    ApplyKnifeCompensation(work, options.knife, options.leadIn);
  }
  // Runs after compensation, so the order is found for the lines that are really cut; the split
  // below keeps list order within each page.
  if (options.pathOpt) OrderCuts(work);

  HpglWriteOptions writeOptions;
  writeOptions.dashedHalfCut = options.dashedHalfCut;
  writeOptions.dashLength = options.dashLength;

  // With visionFlag 1 and neither flag set, the job is written as one unpaged text, whatever the
  // page count.
  const bool tablePages = options.visionFlag == 1 && limited && options.pageCount >= 2;
  const bool paged = options.pageCount > 1 && (options.visionFlag == 0 || tablePages);
  if (!paged) {
    ElementWriter writer(file.m_labelState, writeOptions);
    std::string text;
    for (const CBRPattern& p : work) writer.Write(p, text);
    g_pagesToSend = 1;
    if (!WriteFileBytes(path, text)) {
      RemoveQuietly(path);
      return false;
    }
    return true;
  }

  const PageGeometry geometry = tablePages
                                    ? PageGeometry::FromBorders(options.pageCount, options.borders, kPageBorderCount)
                                    : PageGeometry::EqualWidth(options.pageCount, options.pageWidth);
  const std::vector<PatternList> pages = SplitIntoPages(work, geometry);

  const std::filesystem::path output(path);
  const std::filesystem::path folder = output.parent_path() / "Pieces";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // A job file left from before must never go out in place of this one.
  RemoveQuietly(path);
  // Tested only after the removal, so the old job file is removed even when the folder cannot be
  // created.
  if (ec) return false;

  std::string job;
  int pagesInJob = 0;
  for (std::size_t index = 0; index < pages.size(); ++index) {
    // A new writer per page: label state carried over from the page before would make a page
    // depend on it.
    ElementWriter writer(file.m_labelState, writeOptions);
    std::string page;
    for (const CBRPattern& p : pages[index]) writer.Write(p, page);
    const std::string pageFile =
        (folder / (options.baseName + "_" + std::to_string(index) + ".plt")).string();
    // The job file is already gone here, so there is nothing to remove; page files written so far
    // stay.
    if (!WriteFileBytes(pageFile, page)) return false;
    if (page.size() < kShortestPage) continue;
    job += "IN;";
    job += page;
    for (int i = 0; i < 10; ++i) job += "PU;";
    job += "PU;PG;";
    ++pagesInJob;
  }
  // Counts only the pages put into the job, so it can be lower than the number of page files.
  g_pagesToSend = pagesInJob;
  if (!WriteFileBytes(path, job)) {
    RemoveQuietly(path);
    return false;
  }
  return true;
}

bool CBRHPGLFile::WritePages(const std::string& path, const PatternList* list, bool flagA, bool flagB) {
  // The leading :: is needed, since the member's own name hides the free function.
  return ::WritePages(*this, path, list, flagA, flagB, PageWriterOptions::FromProgram());
}
