// Where drawn text goes: a pen that moves and draws straight lines. The painter adapter maps it
// onto a QPainter; tests and the flat engine record it. Arcs reach it as chords, within the
// sink's own tolerance, so the library's geometry never depends on a toolkit.
#pragma once

namespace tesmar {

class LineSink {
 public:
  virtual ~LineSink() = default;
  virtual void MoveTo(double x, double y) = 0;
  virtual void LineTo(double x, double y) = 0;
  // The largest distance, in the coordinates given to MoveTo and LineTo, that a chord may lie
  // from the arc it stands for.
  virtual double ChordTolerance() const { return 0.25; }
};

// More chords than the points export uses: a large arc on screen still stays within tolerance.
inline constexpr int kMaxChordsPerDrawnArc = 4096;

}  // namespace tesmar
