// Program-wide values of the document: what the last open found, and the view's outer-contour
// choice that the open applies.
#pragma once

#include <atomic>

extern std::atomic<int> g_fileLoaded;
extern std::atomic<int> g_visionPageCount;   // pages counted from the file's "PG" commands
extern std::atomic<int> g_hasCrossPageLines;
// The view's outer-contour choice: cut the outer contours with the knife, or draw them.
extern int g_outerContourCut;
extern int g_outerContourPen;
