// The page writer: turns a cleaned element list into HPGL for the machine. It groups elements by
// pen or runs the knife compensation, orders the knife's contours, splits a job wider than the
// machine into page files under "Pieces", and writes the job file that the senders stream page
// by page: for each page "IN;", the page, ten "PU;" and "PU;PG;".
#pragma once

#include <cstdint>
#include <string>

#include "model/knife/KnifeCompensation.h"
#include "model/pages/PageSplit.h"
#include "model/plot/PlotModel.h"

struct PageWriterOptions {
  int printType = 0;      // 0 pen groups ("SP Type"); 1 with a cutting machine: knife compensation
  int deviceType = 0;     // 0 cutting machine
  bool pathOpt = false;   // cut-order optimisation
  int visionFlag = 0;     // 0 pages of equal width; 1 pages of the border table
  int pageCount = 1;
  int32_t pageWidth = 0;
  int32_t borders[11] = {};  // B(0)..B(10), used with visionFlag 1
  std::string baseName;   // base of the page file names
  bool leadIn = true;     // false: no lead-in point in front of knife contours (the save paths)
  KnifeCompSettings knife;
  bool dashedHalfCut = false;
  int dashLength = 2;

  // The options the program's settings and page values give.
  static PageWriterOptions FromProgram();
};

// Writes the job at `path`: for a job of several pages the page files "Pieces/<base>_<n>.plt"
// beside it and the job file; for one page, the elements straight into `path`. The list (null:
// the file's own) is left as it was: the writer works on a copy. Either flag enables the
// page-count limit (more than 99 pages shows (5,1) and writes nothing) and pages of the border
// table. Sets g_pagesToSend to the number of pages in the job. False when nothing or not all
// could be written; a job file left from before is then removed, so no caller sends it.
bool WritePages(CBRHPGLFile& file, const std::string& path, const PatternList* list, bool flagA,
                bool flagB, const PageWriterOptions& options);

// The border table B(0)..B(10) from the panel widths (millimetres): B(0) = 0, B(k+1) = B(k) +
// 40 x width k; borders of panels not in use hold maxX + 1.
void PageBordersFor(int32_t maxX, int32_t borders[11]);

// True when a line has points on two pages (a drawn line also from where the pen was).
bool HasCrossPageLines(const PatternList& list, const PageGeometry& geometry);
