// The drawing entities a laid-out text is made of: polylines, counter-clockwise arcs given by
// centre, start and end, and groups. Layout moves, scales and rotates them as a whole; at the
// end they are flattened into a point array, or turned into chords for integer output.
#pragma once

#include <memory>
#include <vector>

#include "fontlib/LineSink.h"
#include "fontlib/Tesmar.h"

namespace tesmar {

class CShapeEntity {
 public:
  virtual ~CShapeEntity() = default;
  virtual int Kind() const { return 0; }
  virtual CShapeEntity* Self() { return this; }
  virtual double MinX() const { return 0.0; }
  virtual double MaxX() const { return 0.0; }
  virtual void MoveX(double) {}
  virtual double MinY() const { return 0.0; }
  virtual double MaxY() const { return 0.0; }
  virtual void MoveY(double) {}
  virtual void Scale(double) {}
  virtual void MirrorY() {}
  // x' = target.x + (x - source.x) * s, and likewise for y.
  virtual void ScaleAbout(double, const Vertex&, const Vertex&) {}
  virtual void ScaleAboutXY(double, double, const Vertex&, const Vertex&) {}
  // Counter-clockwise by radians about centre.
  virtual void Rotate(const Vertex&, double) {}
  virtual bool Flatten(CSArray<Vertex>* out) const { return out != nullptr; }
  // The same points appended to a plain vector, for the library's own integer output.
  virtual void FlattenTo(std::vector<Vertex>&) const {}
  // x' = ax * x + bx, y' = ay * y + by: several of the moves and scales above in one pass.
  virtual void Affine(double, double, double, double) {}
  // Start-end pairs of straight segments: polylines as they are, arcs as chords whose distance
  // from the true curve stays below tolerance (at most maxChords per arc).
  virtual void Segments(double, int, std::vector<Vertex>&) const {}
  // The same segments as integers x0, y0, x1, y1 (truncated toward zero); a segment with an end
  // that is not finite or does not fit an int is dropped whole.
  virtual void IntSegments(double, int, std::vector<int>&) const {}
  // MinX, MinY, MaxX and MaxY in one call, folded into the given running values.
  virtual void Extent(double& minX, double& minY, double& maxX, double& maxY) const;
  // Draws in the entity's own coordinates: a polyline as a move and lines, an arc as the
  // chords the points export gives, within the sink's tolerance.
  virtual void Draw(LineSink&) const {}
};

// The points of a polyline: most strokes of a glyph have a handful, so the first few live
// inside the polyline itself and only longer strokes take memory of their own.
class PointList {
 public:
  PointList() = default;
  PointList(const PointList&) = delete;
  PointList& operator=(const PointList&) = delete;
  ~PointList() { delete[] m_heap; }

  std::size_t size() const { return m_size; }
  bool empty() const { return m_size == 0; }
  Vertex* begin() { return m_data; }
  Vertex* end() { return m_data + m_size; }
  const Vertex* begin() const { return m_data; }
  const Vertex* end() const { return m_data + m_size; }
  Vertex& operator[](std::size_t i) { return m_data[i]; }
  const Vertex& operator[](std::size_t i) const { return m_data[i]; }
  void push_back(const Vertex& v) {
    if (m_size == m_capacity) Grow(m_capacity * 2);
    m_data[m_size++] = v;
  }
  void assign(const Vertex* first, const Vertex* last) {
    const std::size_t n = std::size_t(last - first);
    if (n > m_capacity) Grow(n);
    for (std::size_t i = 0; i < n; ++i) m_data[i] = first[i];
    m_size = n;
  }

 private:
  static constexpr std::size_t kInline = 8;
  void Grow(std::size_t capacity) {
    Vertex* bigger = new Vertex[capacity];
    for (std::size_t i = 0; i < m_size; ++i) bigger[i] = m_data[i];
    delete[] m_heap;
    m_heap = bigger;
    m_data = bigger;
    m_capacity = capacity;
  }
  Vertex m_inline[kInline];
  Vertex* m_heap = nullptr;
  Vertex* m_data = m_inline;
  std::size_t m_size = 0;
  std::size_t m_capacity = kInline;
};

class CShapePolyline : public CShapeEntity {
 public:
  // Polylines are made and dropped by the hundred for every label: they come from a pool.
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size);

  int Kind() const override { return 2; }
  double MinX() const override;
  double MaxX() const override;
  void MoveX(double d) override;
  double MinY() const override;
  double MaxY() const override;
  void MoveY(double d) override;
  void Scale(double s) override;
  void MirrorY() override;
  void ScaleAbout(double s, const Vertex& source, const Vertex& target) override;
  void ScaleAboutXY(double sx, double sy, const Vertex& source, const Vertex& target) override;
  void Rotate(const Vertex& centre, double radians) override;
  // P0, P1, P1, P2, ... Pn: one start-end pair per segment.
  bool Flatten(CSArray<Vertex>* out) const override;
  void FlattenTo(std::vector<Vertex>& out) const override;
  void Extent(double& minX, double& minY, double& maxX, double& maxY) const override;
  void Affine(double ax, double bx, double ay, double by) override;
  void Segments(double tolerance, int maxChords, std::vector<Vertex>& out) const override;
  void IntSegments(double tolerance, int maxChords, std::vector<int>& xy) const override;
  void Draw(LineSink& sink) const override;
  void AddPoint(const Vertex& v) { m_points.push_back(v); }
  void Assign(const std::vector<Vertex>& points) {
    m_points.assign(points.data(), points.data() + points.size());
  }
  const PointList& Points() const { return m_points; }

 private:
  PointList m_points;
};

class CShapeArc : public CShapeEntity {
 public:
  // Counter-clockwise from start to end about centre; start == end is a full circle.
  CShapeArc(const Vertex& centre, const Vertex& start, const Vertex& end);
  int Kind() const override { return 1; }
  double MinX() const override;
  double MaxX() const override;
  void MoveX(double d) override;
  double MinY() const override;
  double MaxY() const override;
  void MoveY(double d) override;
  void Scale(double s) override;
  void MirrorY() override;
  void ScaleAbout(double s, const Vertex& source, const Vertex& target) override;
  void ScaleAboutXY(double sx, double sy, const Vertex& source, const Vertex& target) override;
  void Rotate(const Vertex& centre, double radians) override;
  // The marked triple centre, start, end, each with kArcMarker added to x and y; always
  // counter-clockwise from start to end.
  bool Flatten(CSArray<Vertex>* out) const override;
  void FlattenTo(std::vector<Vertex>& out) const override;
  void Extent(double& minX, double& minY, double& maxX, double& maxY) const override;
  void Affine(double ax, double bx, double ay, double by) override;
  void Segments(double tolerance, int maxChords, std::vector<Vertex>& out) const override;
  void IntSegments(double tolerance, int maxChords, std::vector<int>& xy) const override;
  void Draw(LineSink& sink) const override;

  const Vertex& Centre() const { return m_centre; }
  // Start and end in counter-clockwise order (a mirror turns the stored order round).
  const Vertex& Start() const { return m_ccw ? m_start : m_end; }
  const Vertex& End() const { return m_ccw ? m_end : m_start; }
  bool IsFullCircle() const { return m_start == m_end; }

 private:
  void AxisExtent(int axis, double& lo, double& hi) const;
  void Flip() { m_ccw = !m_ccw; }
  void Linear(double a, double b, double c, double d);  // (x, y) -> (a x + b y, c x + d y)
  Vertex m_centre, m_start, m_end;
  bool m_ccw = true;
  // The curve itself: centre + u cos t + v sin t for t from m_t0 over m_sweep. Scales that
  // differ per axis turn the circle into an ellipse, which u and v follow exactly.
  Vertex m_u, m_v;
  double m_t0 = 0.0;
  double m_sweep = 0.0;
};

class CShapeGroup : public CShapeEntity {
 public:
  int Kind() const override { return 3; }
  double MinX() const override;
  double MaxX() const override;
  void MoveX(double d) override;
  double MinY() const override;
  double MaxY() const override;
  void MoveY(double d) override;
  void Scale(double s) override;
  void MirrorY() override;
  void ScaleAbout(double s, const Vertex& source, const Vertex& target) override;
  void ScaleAboutXY(double sx, double sy, const Vertex& source, const Vertex& target) override;
  void Rotate(const Vertex& centre, double radians) override;
  // Empties out first, then flattens every member in order.
  bool Flatten(CSArray<Vertex>* out) const override;
  void FlattenTo(std::vector<Vertex>& out) const override;
  void Extent(double& minX, double& minY, double& maxX, double& maxY) const override;
  void Affine(double ax, double bx, double ay, double by) override;
  void Segments(double tolerance, int maxChords, std::vector<Vertex>& out) const override;
  void IntSegments(double tolerance, int maxChords, std::vector<int>& xy) const override;
  void Draw(LineSink& sink) const override;

  void Add(std::unique_ptr<CShapeEntity> e) { m_items.push_back(std::move(e)); }
  void Reserve(std::size_t n) { m_items.reserve(n); }
  int Count() const { return int(m_items.size()); }
  CShapeEntity& At(int i) { return *m_items[std::size_t(i)]; }
  const CShapeEntity& At(int i) const { return *m_items[std::size_t(i)]; }

 private:
  std::vector<std::unique_ptr<CShapeEntity>> m_items;
};

// Turns an arc (counter-clockwise from start to end, start == end a full circle) into chords
// whose distance from the arc stays below tolerance, at most maxChords of them. Appends the
// chord ends as start-end pairs. A non-positive or non-finite tolerance gives maxChords. This is
// how a marked triple of the result array is read back.
void ArcToChords(const Vertex& centre, const Vertex& start, const Vertex& end, double tolerance,
                 int maxChords, std::vector<Vertex>& out);

inline constexpr int kMaxChordsPerArc = 64;

// The library's result array, filled by every layout, and the default origin of a record.
extern CSArray<Vertex> g_resultPoints;
extern const Vertex g_defaultPoint;

}  // namespace tesmar
