// The HPGL writers: each element kind writes itself (members declared in PlotModel.h), and
// CBRHPGLFile::WriteAll joins them, keeping the running pen and label state so a label writes
// only the settings that changed. Numbers never depend on the process locale.
#pragma once

#include <cstdint>
#include <string>

#include "model/plot/PlotModel.h"

// Choices of the caller. The settings model owns the values: the page writer passes
// g_halfCutType == 1 and g_dashLength.
struct HpglWriteOptions {
  // "SP<pen>;" in front of a line or a label whose pen differs from the current pen. This is the
  // pen class (4 for a knife line), not a tool slot: page and job files write their own tools.
  bool penSwitch = false;
  bool dashedHalfCut = false;  // half-cut lines (pen 2) as dashes
  int dashLength = 2;          // plotter units; below 1 counts as 1
};

// The running state of WriteAll.
struct HpglWriteState {
  explicit HpglWriteState(const CBRLBStr& start) : pen(start.m_pen), label(start) {}
  int pen;                 // pen of the last line (or label) written
  CBRLBStr label;          // label settings last written
  bool penKnown = false;   // where the pen stands after the last line
  CBRCoordinate penAt;

  // After each element: a line sets the pen (and the pen's place), a label the label settings.
  void UpdateLabelState(const CBRPattern& pattern);
};

// Decimal integer / "%f"-style six-decimal number, appended; the same in every locale.
void AppendHpglInt(std::string& out, int64_t value);
void AppendHpglFixed6(std::string& out, double value);

// The HPGL text of one element, written against the running state (which the caller then
// updates with UpdateLabelState). False for an element that writes nothing.
bool WriteElementText(const CBRPattern& pattern, const HpglWriteState& state,
                      const HpglWriteOptions& options, std::string& out);
