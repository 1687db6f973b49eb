// Labels to pen strokes: every output path but the standard save turns each label into pen-up
// moves and pen-down lines drawn from the shape fonts, placed and sized as a plotter draws the
// label: origin code LO, direction DI, size SI (centimetres, 400 plotter units per centimetre),
// and a new line at each CR or LF.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "model/plot/PlotModel.h"

// One call of the font library for one line of label text: fills `points` with start-end pairs
// (x0, y0, x1, y1, ...) in the library's layout units, and tells whether characters were
// missing. False when the text gave no strokes.
struct TextStrokesResult {
  bool ok = false;
  bool missingCharacters = false;
};
using TextStrokesFunction = std::function<TextStrokesResult(
    const std::string& text, double angleDegrees, double chordTolerance, std::vector<int>& points)>;

// The font library's dov_TextPloterFormat with the program's arguments: no big-font name (the
// library's default big font), the folder "FONTS", width 0.5, height 0.6, spacing 0.2, scale
// 1.0; arrays of 2000 entries that grow to the size the library asks for.
TextStrokesFunction FontLibraryStrokes();

struct LabelStrokesReport {
  int labels = 0;             // labels replaced
  int labelsWithMissing = 0;  // labels drawn without some of their characters
};

// Replaces every label element (kind 55) of the list by kind-50 lines of the label's pen, in
// place. Strokes that continue where the previous one ended extend its pen-down line.
LabelStrokesReport LabelsToStrokes(PatternList& list, const TextStrokesFunction& strokes = FontLibraryStrokes());
