// The order in which the page writer sends elements to the machine: grouped by pen (the
// "SP Type" output order), and the knife's contours in a short visit order (cut-order
// optimisation). Every element keeps its pen and kind; nothing is dropped.
#pragma once

#include "model/plot/PlotModel.h"

// Pens 1, 2, 4 and 8 in that order, each in list order; elements of any other pen follow last,
// in list order, so that nothing is lost.
void GroupByPen(PatternList& list);

// Numbers the knife lines (pen 4) into groups and rebuilds the list: every element that is not
// a knife line first (cut order -99), then the groups in a short visit order from the origin.
// An outer contour (kind 51) opens a group and an inner contour (kind 52) joins the current one;
// a knife line of another kind opens a group of its own; a move joins the line it starts.
void OrderCuts(PatternList& list);
