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

// ---- contours and knife path (Contour*.cpp, Knife*.cpp) ----

// ---- DXF importer (Dxf*.cpp) ----

// ---- document and page writer (Doc*.cpp, Page*.cpp, Label*.cpp) ----
