// The DXF entity converters: each reads one entity's groups, up to the next code-0 group, into
// a list of points in plotter units; the same list is written as HPGL at the top level and kept
// as a block polyline inside a BLOCK, so both forms always agree.
#pragma once

#include <cstddef>
#include <vector>

#include "model/dxf/DxfGroupReader.h"
#include "model/dxf/DxfHpglOut.h"
#include "model/dxf/DxfSpline.h"

enum class DxfKind { Point, Line, LwPolyline, Polyline, Arc, Circle, Ellipse, Spline };

struct DxfShape {
  std::vector<CtlPoint> pts;
  bool closed = false;  // LWPOLYLINE and POLYLINE: joined back to the first vertex
};

enum class DxfRead {
  Ok,
  Skip,      // NaN, infinite or out-of-range values, or a spline that cannot be evaluated
  TooLarge,  // more points than maxPoints
};

// Reads the entity whose code-0 group was just read. The group that ends it is handed back
// to the reader. Coordinates and radii are multiplied by 40.
DxfRead ReadDxfEntity(DxfKind kind, DxfGroupReader& in, DxfShape& shape, std::size_t maxPoints);

// The entity's HPGL text at the top level.
void WriteDxfShape(DxfKind kind, const DxfShape& shape, DxfHpglOut& out);

// The entity's points as a block polyline (a closed polyline repeats its first vertex).
void AppendBlockPolyline(const DxfShape& shape, std::vector<CtlPoint>& dst);

// Arcs and circles: the number of segments of a full turn for a radius in plotter units.
long long DxfCircleSegments(double radius);
