// Opening and closing the job for the view, and the view list's rebuild.
#include "app/PlotJob.h"

#include "app/RecentFiles.h"
#include "model/pages/PageGlobals.h"
#include "model/plot/ModelGlobals.h"
#include "settings/TextTable.h"

std::string g_title;

void GetPageSize(const ViewSettings& view, int& width, int& height) {
  if (view.m_outputDevice < 0) {
    width = 60000;
    height = 48000;
    return;
  }
  width = g_deviceLengthUnits.load();
  height = g_deviceWidthUnits.load();
}

std::string OutputBaseName(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::size_t dot = name.find_last_of('.');
  if (dot != std::string::npos) name.resize(dot);
  return name;
}

void ClearJob(CBrelunsoft1Doc& doc, PatternList& viewList) {
  viewList.clear();
  doc.GetPlotFile().RemoveAll(nullptr);
  doc.m_fileLoaded = false;
  // Edits of the job that left do not make the next one modified.
  doc.SetModifiedFlag(false);
  g_title = GetUIText(5, 0);
}

bool OpenPlotJob(CBrelunsoft1Doc& doc, PatternList& viewList, const ViewSettings& view,
                 RecentFileList* recent, const std::string& path) {
  ClearJob(doc, viewList);
  int width = 0, height = 0;
  GetPageSize(view, width, height);
  g_pageWidth = width;
  g_pageHeight = height;
  if (!doc.OnOpenDocument(path) || !doc.m_fileLoaded) {
    ClearJob(doc, viewList);
    return false;
  }
  g_title = path;
  g_outputBaseName = OutputBaseName(path);
  if (recent) recent->Add(path);
  return true;
}

void LayoutViewList(CBrelunsoft1Doc& doc, PatternList& viewList, const ViewMapping& mapping) {
  CBRHPGLFile& file = doc.GetPlotFile();
  // CopyPatterns replaces the list; the model's own counts stay as the reader left them.
  file.CopyPatterns(nullptr, &viewList);
  file.Scale(&viewList, mapping.divisor);
  file.Offset(&viewList, mapping.originX, mapping.originY);
}
