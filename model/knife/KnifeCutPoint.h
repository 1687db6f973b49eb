// Knife drop points: the automatic rule that starts a closed knife contour at the left side of
// its mid height, for the document's load and the view's line-cut commands. Moving a start to
// the operator's point is CBRPattern::MoveCutPoint (declared with the model classes).
#pragma once

#include <cstdint>

#include "model/plot/PlotModel.h"

// The start point most recently made by CBRPattern::MoveCutPoint on a "PD" line; the view
// moves the contour's PU point there. Written and read on the user-interface thread only.
extern int32_t g_newCutPointX;
extern int32_t g_newCutPointY;

// Closes the line of a line element (kinds 50..54) of 3 or more segments whose drop point is not
// settled yet, and starts it on the leftmost segment that crosses its mid height. Marks the line
// settled, so a second call does nothing. The closed path is kept point for point.
void AutoSetCutPoint(CBRPattern& pattern);
