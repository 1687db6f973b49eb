// Small helpers shared by the font tests: describing an entity group as text so that a table of
// cases can state the expected entities, and loading a built font into a layout object.
#pragma once

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "fontlib/ShapeTextLayout.h"
#include "tests/fontlib/FontBuilder.h"

namespace fonttest {

inline std::string Num(double v) {
  double r = std::round(v * 1000.0) / 1000.0;
  if (r == 0.0) r = 0.0;  // no "-0"
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, r, std::chars_format::general, 6);
  return std::string(buf, res.ptr);
}
inline std::string Pt(const Vertex& v) { return Num(v.x) + "," + Num(v.y); }

// "L(0,0 1,0) A(c s e)" for polylines and arcs, in group order.
inline std::string Describe(const tesmar::CShapeGroup& g) {
  std::string out;
  for (int i = 0; i < g.Count(); ++i) {
    if (!out.empty()) out += ' ';
    if (auto* pl = dynamic_cast<const tesmar::CShapePolyline*>(&g.At(i))) {
      out += "L(";
      for (std::size_t k = 0; k < pl->Points().size(); ++k) {
        if (k) out += ' ';
        out += Pt(pl->Points()[k]);
      }
      out += ')';
    } else if (auto* a = dynamic_cast<const tesmar::CShapeArc*>(&g.At(i))) {
      out += "A(" + Pt(a->Centre()) + " " + Pt(a->Start()) + " " + Pt(a->End()) + ")";
    }
  }
  return out;
}

inline std::vector<unsigned char> Bytes(const std::string& s) {
  return std::vector<unsigned char>(s.begin(), s.end());
}

// Parses font bytes and puts them into the slot their kind belongs to.
inline bool Load(tesmar::CShapeTextLayout& layout, const std::string& font, int* result = nullptr) {
  return layout.LoadFont(tesmar::ParseFont(Bytes(font)), "memory", result);
}

}  // namespace fonttest
