// Label strokes. The font library fits each line of text into a box of 5000 layout units per
// byte by 6000, with its lower-left corner at the origin, and turns it about that corner by the
// label's direction. Here each line's strokes are turned back, scaled to the label's SI cell
// (an advance of 1.5 character widths, as a plotter spaces characters), moved by the origin
// code and turned again about the label's position.
#include "model/document/LabelStrokes.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "fontlib/Tesmar.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kUnitsPerCm = 400.0;
constexpr double kLayoutWidthPerByte = 5000.0;  // width 0.5 x 10000
constexpr double kLayoutHeight = 6000.0;        // height 0.6 x 10000
constexpr int kFirstCapacity = 2000;

int32_t ToUnits(double v) {
  if (!(v == v)) return 0;
  v = std::round(v);
  if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;  // CR LF is one break
      lines.emplace_back();
    } else {
      lines.back().push_back(c);
    }
  }
  return lines;
}

// Where the origin code puts a line of the given width and cell, relative to the label point,
// in the text's own frame: (dx, dy) to add to strokes whose lower-left is at (0, 0).
void OriginOffset(int origin, double lineWidth, double charWidth, double charHeight, double& dx, double& dy) {
  int code = origin;
  const bool shifted = code >= 11 && code <= 19;
  if (shifted) code -= 10;
  if (code < 1 || code > 9) code = 1;
  const int column = (code - 1) / 3;  // 0 left, 1 centre, 2 right
  const int row = (code - 1) % 3;     // 0 bottom, 1 centre, 2 top
  dx = column == 0 ? 0.0 : column == 1 ? -lineWidth / 2 : -lineWidth;
  dy = row == 0 ? 0.0 : row == 1 ? -charHeight / 2 : -charHeight;
  if (shifted) {
    // Half a character cell away from the point.
    if (column == 0) dx += charWidth / 2;
    if (column == 2) dx -= charWidth / 2;
    if (row == 0) dy += charHeight / 2;
    if (row == 2) dy -= charHeight / 2;
  }
}

void AddStroke(PatternList& out, PatternIter before, int pen, CBRCoordinate a, CBRCoordinate b,
               CBRLine*& open) {
  if (open && !open->m_points.empty() && open->m_points.back() == a) {
    if (!(b == a)) open->AddPoint(b.x, b.y);
    return;
  }
  CBRLine move("PU", pen, 0, 1);
  move.AddPoint(a.x, a.y);
  out.insert(before, CBRPattern(kKindLine, std::move(move)));
  CBRLine draw("PD", pen, 0, 1);
  draw.AddPoint(b.x, b.y);
  open = out.insert(before, CBRPattern(kKindLine, std::move(draw)))->GetLine();
}

}  // namespace

TextStrokesFunction FontLibraryStrokes() {
  return [](const std::string& text, double angle, double tolerance, std::vector<int>& points) {
    TextStrokesResult result;
    points.clear();
    int capacity = kFirstCapacity;
    std::vector<int> xs, ys;
    const int x = 0, y = 0;
    const double width = 0.5, height = 0.6, spacing = 0.2, scale = 1.0;
    for (int attempt = 0; attempt < 4; ++attempt) {
      xs.assign(static_cast<std::size_t>(capacity), 0);
      ys.assign(static_cast<std::size_t>(capacity), 0);
      int count = 0, status = TESMAR_REFUSED;
      const bool ok = dov_TextPloterFormat(count, xs.data(), ys.data(), capacity, text.c_str(), "", "FONTS",
                                           x, y, width, height, spacing, angle, scale, tolerance, &status);
      if (status == TESMAR_ARRAYS_TOO_SMALL && count > capacity) {
        capacity = count;  // lay it out again with room for every point
        continue;
      }
      if (!ok || count <= 0) return result;
      count = std::min(count, capacity) & ~1;
      points.reserve(static_cast<std::size_t>(count) * 2);
      for (int i = 0; i < count; ++i) {
        points.push_back(xs[i]);
        points.push_back(ys[i]);
      }
      result.ok = true;
      result.missingCharacters = status == TESMAR_MISSING_CHARS;
      return result;
    }
    return result;
  };
}

LabelStrokesReport LabelsToStrokes(PatternList& list, const TextStrokesFunction& strokes) {
  LabelStrokesReport report;
  std::vector<int> points;
  for (auto it = list.begin(); it != list.end();) {
    const CBRLBStr* label = it->m_kind == kKindLabel ? it->GetLabel() : nullptr;
    if (!label) {
      ++it;
      continue;
    }
    const double charWidth = label->m_width * kUnitsPerCm;
    const double charHeight = label->m_height * kUnitsPerCm;
    const double advance = 1.5 * charWidth;
    const double sx = advance / kLayoutWidthPerByte;
    const double sy = charHeight / kLayoutHeight;
    const double angle = (label->m_run == 0.0f && label->m_rise == 0.0f)
                             ? 0.0
                             : std::atan2(static_cast<double>(label->m_rise), static_cast<double>(label->m_run)) * 180.0 / kPi;
    const double radians = angle * kPi / 180.0;
    const double c = std::cos(radians), s = std::sin(radians);
    // A chord error of one plotter unit at the label's final size.
    const double scaleMax = std::max(std::abs(sx), std::abs(sy));
    const double tolerance = scaleMax > 0 ? 1.0 / scaleMax : 1.0;
    const double px = label->m_position.x, py = label->m_position.y;
    const int pen = label->m_pen;

    bool missing = false;
    CBRLine* open = nullptr;
    const std::vector<std::string> lines = SplitLines(label->m_text);
    for (std::size_t k = 0; k < lines.size(); ++k) {
      if (lines[k].empty()) continue;
      const TextStrokesResult r = strokes(lines[k], angle, tolerance, points);
      missing = missing || r.missingCharacters;
      if (!r.ok) continue;
      const double lineWidth = lines[k].size() * advance - (advance - charWidth);
      double dx = 0, dy = 0;
      OriginOffset(label->m_origin, lineWidth, charWidth, charHeight, dx, dy);
      dy -= static_cast<double>(k) * 2.0 * charHeight;  // each new line one line feed lower
      auto place = [&](int lx, int ly) {
        // Back into the text's own frame, then scaled and moved by the origin code.
        const double u = (c * lx + s * ly) * sx + dx;
        const double v = (-s * lx + c * ly) * sy + dy;
        return CBRCoordinate{ToUnits(px + c * u - s * v), ToUnits(py + s * u + c * v)};
      };
      for (std::size_t i = 0; i + 3 < points.size(); i += 4) {
        AddStroke(list, it, pen, place(points[i], points[i + 1]), place(points[i + 2], points[i + 3]), open);
      }
    }
    ++report.labels;
    if (missing) ++report.labelsWithMissing;
    it = list.erase(it);
  }
  return report;
}
