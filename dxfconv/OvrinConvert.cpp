// The DXF walk of the converter library. It reads the text as groups, a code line and a value
// line, so a record name counts only as the value of group 0 and a value is never taken for a
// code. Values keep their bytes: a label's blanks are its own.
#include "dxfconv/OvrinConvert.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <numbers>

#include "model/dxf/text/DxfLines.h"
#include "model/dxf/text/DxfNumbers.h"

namespace {

using namespace std::string_view_literals;

constexpr char kLabelEnd = '\x03';  // ETX ends the text of an "LB" label
constexpr double kDegree = std::numbers::pi / 180.0;

struct Group {
  int code = -1;  // -1 when the code line is no number
  std::string_view value;
};

class GroupReader {
 public:
  explicit GroupReader(std::string_view text) : lines_(text) {}

  // The next group; false at the end of the text, also when a code line has no value line.
  bool Read(Group& g) {
    std::string_view code;
    bool blanks = false;
    if (!lines_.NextLine(code, blanks)) return false;
    if (!lines_.NextLine(g.value)) return false;
    // Writers right-align codes in three columns ("  0", " 10").
    if (blanks) code = TrimBlanks(code);
    g.code = DxfGroupCode(code);
    return true;
  }

 private:
  static std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
  }

  DxfLineSplitter lines_;
};

class HpglText {
 public:
  void Text(std::string_view t) { s_.append(t); }
  void Fixed(double v) {  // "%f"
    char buf[64];
    s_.append(buf, DxfFormatFixed(buf, buf + sizeof buf, v));
  }
  void Int(int v) {  // "%d"
    char buf[16];
    s_.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
  }
  void Pair(std::string_view prefix, int x, int y) {
    Text(prefix);
    Int(x);
    s_ += ',';
    Int(y);
  }
  // A label's text; an ETX byte inside would end the label early and run the rest as commands.
  void LabelText(std::string_view t) {
    while (!t.empty()) {
      const void* etx = std::memchr(t.data(), kLabelEnd, t.size());
      if (!etx) break;
      const std::size_t n = static_cast<std::size_t>(static_cast<const char*>(etx) - t.data());
      s_.append(t.data(), n);
      t.remove_prefix(n + 1);
    }
    s_.append(t);
  }
  std::string& str() { return s_; }

 private:
  std::string s_;
};

// Vertices and positions: value × scale / 0.025, truncated, in that order of operations.
// False when the result is not finite or leaves the 32-bit range.
bool PlotUnits(double value, int scale, int& units) {
  const double v = value * scale / 0.025;
  if (!InPlotRange(v)) return false;
  units = static_cast<int>(v);
  return true;
}

class Walk {
 public:
  Walk(std::string_view text, int scale) : in_(text), scale_(scale) {}

  std::string Run() {
    bool more = in_.Read(g_);
    while (more) {
      if (g_.code != 0) {
        more = in_.Read(g_);
        continue;
      }
      const std::string_view name = g_.value;
      if (name == "TEXT"sv) {
        more = Text();
      } else if (name == "POLYLINE"sv) {
        more = Polyline();
      } else if (name == "SECTION"sv) {
        // The section's name is the group 2 right after it.
        more = in_.Read(g_);
        if (more && g_.code == 2 && g_.value == "HEADER"sv) out_.Text("IN;");
      } else if (name == "LAYER"sv) {
        // R12 tables give the layer's name first; later versions put a handle first.
        more = in_.Read(g_);
        if (more && g_.code == 2) out_.Text("SP1;");
      } else {
        if (name == "EOF"sv) out_.Text("PG;");
        more = in_.Read(g_);
      }
    }
    return std::move(out_.str());
  }

 private:
  // Reads the groups of the record whose group 0 was just read, up to the next group 0, which
  // is left in g_ for the walk. f(group) sees each of them.
  template <class F>
  bool ForEachGroup(F&& f) {
    bool more;
    while ((more = in_.Read(g_)) && g_.code != 0) f(g_);
    return more;
  }

  bool Text() {
    double x = 0, y = 0, height = 0, factor = 1, angle = 0;
    std::string_view label;
    const bool more = ForEachGroup([&](const Group& g) {
      switch (g.code) {
        case 1: label = g.value; break;
        case 10: x = DxfAtof(g.value); break;
        case 20: y = DxfAtof(g.value); break;
        case 40: height = DxfAtof(g.value); break;
        case 41: factor = DxfAtof(g.value); break;
        case 50: angle = DxfAtof(g.value); break;
        default: break;
      }
    });
    // Label sizes in centimetres: the drawing's millimetres × scale / 10.
    const double h = height * scale_ / 10.0;
    const double w = factor * h;
    int px = 0, py = 0;
    if (!PlotUnits(x, scale_, px) || !PlotUnits(y, scale_, py) || !InPlotRange(h) ||
        !InPlotRange(w) || !std::isfinite(angle))
      return more;
    const double rad = angle * kDegree;
    out_.Text("DI");
    out_.Fixed(std::cos(rad));
    out_.Text(",");
    out_.Fixed(std::sin(rad));
    out_.Text(";SI");
    out_.Fixed(w);
    out_.Text(",");
    out_.Fixed(h);
    out_.Pair(";PU", px, py);
    out_.Text(";LB");
    out_.LabelText(label);
    out_.Text(std::string_view(&kLabelEnd, 1));
    return more;
  }

  // "PU x0,y0;" then "PD x1,y1,x2,y2,..." and ";"; a closed polyline ends at its first vertex.
  // The POLYLINE record's own 10 and 20 are no vertex.
  bool Polyline() {
    bool closed = false;
    bool more = ForEachGroup([&](const Group& g) {
      if (g.code == 70) closed = DxfClosedFlag(g.value);
    });
    std::size_t count = 0;
    int firstX = 0, firstY = 0;
    auto vertex = [&](int x, int y) {
      if (count == 0) {
        out_.Pair("PU", x, y);
        out_.Text(";");
        firstX = x, firstY = y;
      } else {
        out_.Pair(count == 1 ? "PD"sv : ","sv, x, y);
      }
      ++count;
    };
    while (more && g_.value == "VERTEX"sv) {
      double x = 0, y = 0;
      more = ForEachGroup([&](const Group& g) {
        if (g.code == 10) x = DxfAtof(g.value);
        if (g.code == 20) y = DxfAtof(g.value);
      });
      int px = 0, py = 0;
      if (PlotUnits(x, scale_, px) && PlotUnits(y, scale_, py)) vertex(px, py);
    }
    if (closed && count > 0) vertex(firstX, firstY);
    if (count > 1) out_.Text(";");
    // The walk passes over SEQEND and its groups; any other record that ends the vertices
    // early is the walk's again.
    return more;
  }

  GroupReader in_;
  HpglText out_;
  int scale_;
  Group g_;
};

}  // namespace

std::string OvrinHpgl(std::string_view dxfText, int scale) { return Walk(dxfText, scale).Run(); }

int RunOvrin(const char* dxfText, char* out, int scale, std::size_t capacity, std::size_t* needed,
             OvrinNotifier& notifier) {
  if (dxfText == nullptr || dxfText[0] == '\0') {
    notifier.Notify(kOvrinEmptyText);
    return 0;
  }
  const std::string hpgl = OvrinHpgl(dxfText, scale);
  if (needed) *needed = hpgl.size() + 1;
  if (out == nullptr || capacity < hpgl.size() + 1) {
    if (out != nullptr && capacity > 0) out[0] = '\0';
    return -1;
  }
  std::memcpy(out, hpgl.c_str(), hpgl.size() + 1);
  return 1;
}
