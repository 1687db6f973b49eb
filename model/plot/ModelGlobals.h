// Program-wide values of the element model: the page width that the reader's "PG" handling and
// every later stage read. The values of later stages live in their own folders' headers
// (PassPieces.h, KnifeCutPoint.h, PageGlobals.h, DocGlobals.h).
#pragma once

#include <atomic>

// Page width in plotter units (the machine's length).
extern std::atomic<int> g_pageWidth;
// Page height in plotter units (the machine's width).
extern std::atomic<int> g_pageHeight;
