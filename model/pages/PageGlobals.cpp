// The page values of the last file opened.
#include "model/pages/PageGlobals.h"

std::atomic<int> g_pageCount{1};
std::atomic<int> g_pagesToSend{0};
std::atomic<int32_t> g_modelMaxX{0}, g_modelMaxY{0};
int g_panelWidths[kPanelCount] = {};
std::string g_outputBaseName;
