// Program-wide values of the plot model: the page values of the last file opened, which the
// senders read from their own threads, and the tables the passes share. Each area keeps its
// values in its own section; the definitions live in the source file of the area that owns them.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

// ---- pages (ModelGlobals.cpp) ----
extern std::atomic<int> g_pageWidth;     // page width in plotter units (the machine's length)
extern std::atomic<int> g_pageCount;
extern std::atomic<int> g_pagesToSend;   // pages the sender still expects

// ---- reader and writers (Hpgl*.cpp) ----

// ---- load passes and pieces (Pass*.cpp) ----
// Records of the outer contours found by piece recognition, read by the contour classification
// and the page writer. Emptied at the start of every load.
struct OuterContourBox {
  int pieceId = 0;
  int32_t minX = 0, minY = 0, maxX = 0, maxY = 0;
};
extern std::vector<OuterContourBox> g_outerContourBoxes;

// ---- contours and knife path (Contour*.cpp, Knife*.cpp) ----
// The start point most recently made by CBRPattern::MoveCutPoint on a "PD" line; the view
// moves the contour's PU point there. Written and read on the user-interface thread only.
extern int32_t g_newCutPointX;
extern int32_t g_newCutPointY;

// ---- DXF importer (Dxf*.cpp) ----

// ---- document and page writer (Doc*.cpp, Page*.cpp, Label*.cpp) ----
// The page values of the last file opened; the senders read them from their own threads.
extern std::atomic<int> g_fileLoaded;
extern std::atomic<int> g_visionPageCount;   // pages counted from the file's "PG" commands
extern std::atomic<int32_t> g_modelMaxX, g_modelMaxY;
extern std::atomic<int> g_hasCrossPageLines;
// Panel widths in millimetres for pages of the border table (width type 1); 0 = not in use.
constexpr int kPanelCount = 10;
constexpr int kPageBorderCount = kPanelCount + 1;
extern int g_panelWidths[kPanelCount];
extern std::string g_outputBaseName;         // base of the page file names
// The view's outer-contour choice: cut the outer contours with the knife, or draw them.
extern int g_outerContourCut;
extern int g_outerContourPen;
