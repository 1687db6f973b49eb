// The page values of the last file opened and the view's outer-contour choice.
#include "model/ModelGlobals.h"

std::atomic<int> g_fileLoaded{0};
std::atomic<int> g_visionPageCount{0};
std::atomic<int32_t> g_modelMaxX{0}, g_modelMaxY{0};
std::atomic<int> g_hasCrossPageLines{0};
int g_panelWidths[kPanelCount] = {};
std::string g_outputBaseName;
int g_outerContourCut = 0;
int g_outerContourPen = 0;
