// The order in which the page writer visits the knife's contour groups. The knife travels with
// the tool up from the origin to the first group's start point, then from each group's start
// point to the next one's (a closed contour ends where it started). The order keeps that pen-up
// travel short: nearest neighbour on a grid, then 2-opt and Or-opt moves over neighbour lists
// until no move shortens the path. Deterministic: the same points give the same order.
#pragma once

#include <vector>

#include "model/plot/PlotModel.h"

// Pen-up travel of visiting the points in `order` (indices into `points`), starting at `origin`.
double VisitTravel(const std::vector<CBRCoordinate>& points, const std::vector<int>& order,
                   CBRCoordinate origin = {0, 0});

// A short visit order over all points, starting at `origin`.
std::vector<int> ComputeVisitOrder(const std::vector<CBRCoordinate>& points,
                                   CBRCoordinate origin = {0, 0});

// The 2-opt and Or-opt moves of ComputeVisitOrder applied to a given order until no move
// improves it (a local optimum). `order` must hold every index once.
std::vector<int> ImproveVisitOrder(const std::vector<CBRCoordinate>& points, std::vector<int> order,
                                   CBRCoordinate origin = {0, 0});
