// Generated markers for tests and benchmarks: many pattern pieces laid out on a sheet, each
// outline drawn as a run of PU/PD strokes that meet end to end, with a hole, a notch and a label,
// the way pattern CAD systems plot them. The same marker can come as HPGL text or be built
// straight into a model, as the reader would build it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/plot/PlotModel.h"

struct MarkerOptions {
  int pieces = 1500;
  uint32_t seed = 1;
  int outlinePoints = 360;     // points around each outline
  int outlineStrokes = 36;     // strokes the outline is cut into
  int holePoints = 40;         // points around the round hole (0: no hole)
  int holeStrokes = 4;
  bool notches = true;         // a V notch on the outline
  bool labels = true;          // "DT" once, then a label in each piece
  // Tool slot of the outlines ("SP3;": the knife slot of the shipped settings, pen 4); holes,
  // notches and labels stay on slot 1, the pen.
  int outlineSlot = 1;
  int pieceWidth = 8000;       // plotter units (200 mm)
  int pieceHeight = 6000;      // (150 mm)
  int gap = 400;               // between pieces
  int columns = 50;
  // Pieces come in the order a nesting program placed them, not row by row across the sheet.
  bool shuffled = true;
};

// About 9 MB for the default 1,500 pieces, about 14 bytes per point.
std::string GenerateMarkerHpgl(const MarkerOptions& options = {});

// The shipped sample "samples/marker.plt": 36 pieces on six columns, knife outlines, pen holes
// and notches, labels.
MarkerOptions SampleMarkerOptions();

// Close to the elements the reader makes from GenerateMarkerHpgl's text (kind-50 PU and PD
// lines, kind-55 labels, kind-56 other commands), appended to the file's list without parsing
// any text: for models larger than a file may be, and for work that must not wait on the reader.
void BuildMarkerModel(const MarkerOptions& options, CBRHPGLFile& file);

// The first point of each piece's outline, in file order: where the knife starts each piece.
std::vector<CBRCoordinate> MarkerPieceStarts(const MarkerOptions& options = {});
