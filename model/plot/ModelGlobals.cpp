// The page width shared by the model, the view and the senders.
#include "model/plot/ModelGlobals.h"

// 1500 mm, the working length of the default machine.
std::atomic<int> g_pageWidth{60000};
// 1200 mm, the working width of the default machine.
std::atomic<int> g_pageHeight{48000};
