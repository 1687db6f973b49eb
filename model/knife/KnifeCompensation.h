// Knife compensation passes of the page writer: overcut, lead-in, and the swivels of a dragged
// blade on curves and at corners. Each pass takes its settings as a plain struct (values as the
// settings file holds them, lengths in micrometres) so callers pass what they have loaded.
#pragma once

#include "model/plot/PlotModel.h"

// Up compensation, "cutter2compen" / "lengthcompen": a closed knife contour goes on along its
// own path past its start by this length (never more than the contour's own length).
struct OvercutSettings {
  bool on = false;
  int lengthUm = 0;
};

// Down compensation, "cutter4compen" / "length2compen": the knife drops this far from the start
// of a closed contour, perpendicular to its first segment, in the waste: outside an outer
// contour, inside a hole (kind 52).
struct LeadInSettings {
  bool on = false;
  int lengthUm = 0;
};

// Arc compensation, "cutter3compen": at the points of a curve (both neighbouring segments
// shorter than "length1compen", turn within "angle3compen".."angle4compen" degrees) the blade's
// axis passes the point by the blade offset "radius1compen" and swivels round it, so the blade
// tip, which trails the axis by that offset, cuts the drawn curve.
struct ArcCompSettings {
  bool on = false;
  int offsetUm = 0;
  int shortSegmentUm = 0;
  int angleFrom = 0;
  int angleTo = 0;
};

// Corner compensation, "cutter1compen": at each corner whose turn lies in "angle5compen"..
// "angle6compen" degrees the axis overshoots the corner by "radiuscompen" and swivels round it
// on an arc of that radius, in steps of "anglecompen" degrees (0: 10 degrees), onto the next side.
struct CornerCompSettings {
  bool on = false;
  int radiusUm = 0;
  int angleFrom = 0;
  int angleTo = 0;
  int stepDegrees = 0;
};

struct KnifeCompSettings {
  OvercutSettings overcut;
  LeadInSettings leadIn;
  ArcCompSettings arc;
  CornerCompSettings corner;
};

// Settings lengths in micrometres to plotter units (40 per millimetre).
inline double MicrometresToUnits(int um) { return um * 40.0 / 1000.0; }

// The passes work on knife lines (pen 4): a PU move followed by its PD line, a PUPD line, or a
// PD line alone. They keep every point, pen and kind and add points only; with the switch off
// a pass changes nothing.
void ApplyOvercut(PatternList& list, const OvercutSettings& settings);
void ApplyLeadIn(PatternList& list, const LeadInSettings& settings);
void ApplyArcCompensation(PatternList& list, const ArcCompSettings& settings);
void ApplyCornerCompensation(PatternList& list, const CornerCompSettings& settings);

// What the page writer runs, in one walk: the overcut, then arc and corner compensation judged
// together on the drawn points (so one never takes the other's swivel for a corner), then the
// lead-in, placed by the contour as drawn, unless `withLeadIn` is false (the save paths).
void ApplyKnifeCompensation(PatternList& list, const KnifeCompSettings& settings, bool withLeadIn);
