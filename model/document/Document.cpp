// The plot document's open and save paths. The open pipeline runs its passes in one fixed order
// on the document's own list; every output path but the standard save works on a copy.
#include "model/document/Document.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <thread>

#include "model/plot/ModelGlobals.h"
#include "settings/AppGlobals.h"
#include "settings/Messages.h"
#include "settings/TextTable.h"
#include "model/document/DocText.h"
#include "model/dxf/DxfImport.h"
#include "model/plot/HpglReader.h"
#include "model/document/LabelStrokes.h"
#include "model/document/DocGlobals.h"
#include "model/pages/PageGlobals.h"
#include "model/pages/PageSplit.h"
#include "model/pages/PageWriter.h"
#include "model/passes/PassCleanup.h"
#include "model/passes/PassPieces.h"
#include "platform/FileReplace.h"

namespace {

// At most `limit` bytes of the stream, into a text of the file's own size; false when reading
// failed. A file that grows while it is read is read on in steps, still up to the limit.
bool ReadFileBytes(std::ifstream& in, std::size_t limit, std::string& bytes) {
  bytes.clear();
  std::size_t expected = 0;
  // A stream that cannot seek (a pipe) reports no size and is read in steps from where it is.
  const std::streampos end = in.seekg(0, std::ios::end).tellg();
  if (end != std::streampos(-1) && end > 0) expected = static_cast<std::size_t>(end);
  in.clear();
  in.seekg(0, std::ios::beg);
  in.clear();
  // One byte past the size seen, so a file that grew meanwhile is noticed at once.
  std::size_t room = std::min(limit, expected + 1);
  while (in && bytes.size() < limit) {
    const std::size_t have = bytes.size();
    bytes.resize(have + room);
    in.read(bytes.data() + have, static_cast<std::streamsize>(room));
    bytes.resize(have + static_cast<std::size_t>(in.gcount()));
    room = std::min(limit - bytes.size(), std::max<std::size_t>(bytes.size(), 65536));
  }
  return !in.bad();
}

int CountPageFeeds(const std::string& text) {
  int count = 0;
  for (std::size_t i = 1; i < text.size(); ++i)
    if (text[i] == 'G' && text[i - 1] == 'P') ++count;
  return count;
}

// The page geometry of the loaded job as the page values describe it.
PageGeometry CurrentPageGeometry(int pageCount) {
  if (g_visionFlag != 0) {
    int32_t borders[kPageBorderCount];
    PageBordersFor(g_modelMaxX.load(), borders);
    return PageGeometry::FromBorders(pageCount, borders, kPageBorderCount);
  }
  return PageGeometry::EqualWidth(pageCount, g_pageWidth.load());
}

class WaitCursor {
 public:
  explicit WaitCursor(DocumentUi* ui) : ui_(ui) {
    if (ui_) ui_->BeginWaitCursor();
  }
  ~WaitCursor() {
    if (ui_) ui_->EndWaitCursor();
  }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  DocumentUi* ui_;
};

}  // namespace

std::string FormatText(const std::string& format, const std::string& argument) {
  std::string out;
  bool filled = false;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size()) {
      if (format[i + 1] == 's' && !filled) {
        out += argument;
        filled = true;
        ++i;
        continue;
      }
      if (format[i + 1] == '%') {
        out += '%';
        ++i;
        continue;
      }
    }
    out += format[i];
  }
  return out;
}

void RunOpenPasses(CBRHPGLFile& file, PatternList* list) {
  // Records of the file opened before must not classify this one's contours.
  RunLoadPasses(file, list);
  file.MarkClosedContours(list);
  file.ClassifyContours(list);
  if (g_cutter5DeleteDuplicate != 0) RemoveDuplicateLines(file, list);
  if (g_cutterDirection == 1) file.SetLineDirection(list, -1);
  else if (g_cutterDirection == 2) file.SetLineDirection(list, +1);
  if (g_outerContourCut != 0) file.SetOuterContourPen(list, 4);
  SplitPupdLines(file, list);
}

int PrepareOutputCopy(CBRHPGLFile& file, PatternList& working) {
  RemoveOtherAndRepeatedMoves(file, &working);
  const LabelStrokesReport report = LabelsToStrokes(working);
  MoveToNonNegative(file, &working);
  SplitPupdLines(file, &working);
  RemoveOtherAndRepeatedMoves(file, &working);
  return report.labelsWithMissing;
}

bool HasDxfExtension(const std::string& path) {
  std::string tail = path.size() > 4 ? path.substr(path.size() - 4) : path;
  for (char& c : tail)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return tail == ".dxf";
}

void MoveToNonNegative(CBRHPGLFile& file, PatternList* list) {
  int32_t minX = 0, minY = 0;
  file.GetMinCorner(list, minX, minY);
  // Offsets are taken in 64 bits: the most negative coordinate has no positive 32-bit twin,
  // and the model saturates what does not fit.
  const int32_t dx = minX < 0 ? static_cast<int32_t>(std::min<int64_t>(-static_cast<int64_t>(minX), INT32_MAX)) : 0;
  const int32_t dy = minY < 0 ? static_cast<int32_t>(std::min<int64_t>(-static_cast<int64_t>(minY), INT32_MAX)) : 0;
  if (dx != 0 || dy != 0) file.Offset(list, dx, dy);
}

CBrelunsoft1Doc::CBrelunsoft1Doc() = default;
CBrelunsoft1Doc::CBrelunsoft1Doc(CBRHPGLFile::NoSettings tag) : m_plotFile(tag) {}

bool CBrelunsoft1Doc::OnOpenDocument(const std::string& path) {
  g_fileLoaded = 1;
  m_plotFile.RemoveAll(nullptr);
  m_fileLoaded = false;
  m_path = path;

  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  if (m_openDelay.count() > 0) std::this_thread::sleep_for(m_openDelay);
  std::string bytes;
  if (!ReadFileBytes(in, m_sizeLimit, bytes)) return false;
  in.close();
  if (bytes.size() >= m_sizeLimit) {
    ShowMessage(8, 1);
    return false;
  }

  if (!LoadBytes(std::move(bytes), HasDxfExtension(path))) return false;

  g_hasCrossPageLines = UpdateModelExtents() ? 1 : 0;
  if (g_hasCrossPageLines && g_spType == 0) {
    ShowMessageText(8, 2, FormatText(GetUIText(8, 2), path));
  }
  return true;
}

bool CBrelunsoft1Doc::LoadBytes(std::string bytes, bool dxf) {
  m_plotFile.RemoveAll(nullptr);
  m_fileLoaded = false;
  std::string normalized;
  if (dxf) {
    const std::size_t limit = m_dxfLimit ? m_dxfLimit : kDxfTextBufferSize;
    std::string hpgl;
    // The importer reports a drawing that gives nothing, or too much, to the operator itself.
    if (!DxfToHpgl(bytes, hpgl, limit).ok()) return false;
    m_fileLoaded = true;
    // The HPGL of the last DXF opened, for the operator to look at.
    WriteFileBytes(InCurrentDir("text.plt"), hpgl);
    NormalizeText(hpgl, normalized);
  } else {
    m_fileLoaded = true;
    InsertDefaultPen(bytes);
    ApplyBlankRule(bytes);
    NormalizeText(bytes, normalized);
  }

  g_visionPageCount = 0;
  g_pageCount = 0;
  std::fill(std::begin(g_panelWidths), std::end(g_panelWidths), 0);
  const int feeds = CountPageFeeds(normalized);
  g_pageCount = feeds;
  g_visionPageCount = feeds;

  ParseCommands(m_plotFile, normalized, g_viewScaleX, g_viewScaleY);
  MoveToNonNegative(m_plotFile, nullptr);
  RunOpenPasses(m_plotFile, nullptr);
  if (g_outerContourCut != 0) SetModifiedFlag();

  return true;
}

bool CBrelunsoft1Doc::UpdateModelExtents() {
  int32_t maxX = 0, maxY = 0;
  m_plotFile.GetMaxCorner(nullptr, maxX, maxY);
  m_maxX = maxX;
  m_maxY = maxY;
  g_modelMaxX = maxX;
  g_modelMaxY = maxY;

  int pages;
  if (g_visionFlag != 0) {
    pages = g_visionPageCount;
  } else {
    const int32_t width = g_pageWidth;
    // A page width of 0 or less (a hand-edited device list) gives one page.
    pages = width > 0 ? static_cast<int>(maxX / width + (maxX % width != 0 ? 1 : 0)) : 1;
  }
  pages = std::max(pages, 1);
  g_pageCount = pages;
  g_pagesToSend = pages;
  if (pages < 2) return false;
  if (g_visionFlag != 0 && g_visionFlag != 1) return false;
  return HasCrossPageLines(m_plotFile.m_patterns, CurrentPageGeometry(pages));
}

bool CBrelunsoft1Doc::OnSaveDocument(const std::string& path) {
  WaitCursor wait(m_ui);
  m_modified = false;
  PageWriterOptions options = PageWriterOptions::FromProgram();
  options.leadIn = false;
  const bool written = WritePages(m_plotFile, path, nullptr, false, false, options);
  if (!written) m_modified = true;  // what could not be written is still unsaved
  return written;
}

bool CBrelunsoft1Doc::OnFileSaveAs() {
  std::string path;
  if (!m_ui || !m_ui->AskSavePath("Save PLT File", "PLT Files(*.plt)|", "temp.plt", path)) return false;
  WaitCursor wait(m_ui);
  PatternList working;
  m_plotFile.CopyPatterns(nullptr, &working);
  PrepareOutputCopy(m_plotFile, working);
  PageWriterOptions options = PageWriterOptions::FromProgram();
  options.leadIn = false;
  return WritePages(m_plotFile, path, &working, false, false, options);
}
