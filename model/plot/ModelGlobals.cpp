// The page values shared by the model, the view and the senders.
#include "model/ModelGlobals.h"

// 1500 mm, the working length of the default machine.
std::atomic<int> g_pageWidth{60000};
std::atomic<int> g_pageCount{1};
std::atomic<int> g_pagesToSend{0};

std::vector<OuterContourBox> g_outerContourBoxes;
