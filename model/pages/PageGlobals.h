// Program-wide values of the page writer: the page values of the last file opened, which the
// document sets, the page writer reads and the senders read from their own threads.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

extern std::atomic<int> g_pageCount;
extern std::atomic<int> g_pagesToSend;   // pages the sender still expects
// Largest x and y of the model of the last file opened.
extern std::atomic<int32_t> g_modelMaxX, g_modelMaxY;
// Panel widths in millimetres for pages of the border table (width type 1); 0 = not in use.
constexpr int kPanelCount = 10;
constexpr int kPageBorderCount = kPanelCount + 1;
extern int g_panelWidths[kPanelCount];
extern std::string g_outputBaseName;     // base of the page file names
