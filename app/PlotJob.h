// The loaded job as the view sees it, without a window: the page size rule, the one open
// routine that every route (command line, recent list, drop, second start, File Open) runs,
// the closed state, and the rebuild of the view's element list from the document's.
#pragma once

#include <string>

#include "app/ViewMapping.h"
#include "model/document/Document.h"
#include "settings/Settings.h"

class RecentFileList;

// The window title: the opened path, or the program's title (5,0) while no file is loaded.
// User-interface thread only.
extern std::string g_title;

// Page size in plotter units: 60000 x 48000 with no machine selected, else the selected
// machine's working length and width.
void GetPageSize(const ViewSettings& view, int& width, int& height);

// The name of the page files: the file name without its folder and its last extension
// ("/a.b/part.plt" gives "part").
std::string OutputBaseName(const std::string& path);

// Empties both lists and shows the closed state: no file loaded, not modified, title (5,0).
void ClearJob(CBrelunsoft1Doc& doc, PatternList& viewList);

// Opens path for the view: both lists emptied, the page size set from GetPageSize, the
// document opened; on success the title becomes the path, g_outputBaseName the file's base
// name and the path goes first in the recent list (when given). A failed open leaves the
// closed state and keeps g_outputBaseName and the recent list. The caller re-lays the view.
bool OpenPlotJob(CBrelunsoft1Doc& doc, PatternList& viewList, const ViewSettings& view,
                 RecentFileList* recent, const std::string& path);

// The view's list as a copy of the document's, scaled by the mapping's divisor and moved by its
// origin, so that its points are the scroll area's content pixels.
void LayoutViewList(CBrelunsoft1Doc& doc, PatternList& viewList, const ViewMapping& mapping);
