// What the last open found and the view's outer-contour choice.
#include "model/document/DocGlobals.h"

std::atomic<int> g_fileLoaded{0};
std::atomic<int> g_visionPageCount{0};
std::atomic<int> g_hasCrossPageLines{0};
int g_outerContourCut = 0;
int g_outerContourPen = 0;
