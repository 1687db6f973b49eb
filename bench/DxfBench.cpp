// Speed of the DXF importer (goal: above 50 MB/s of DXF on one core). The drawing is made here
// the way a CAD program writes a marker: per piece a block with its outline and notches,
// inserted once, plus loose lines, polylines, arcs, splines and now and then a small circle.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "settings/Messages.h"
#include "model/dxf/DxfImport.h"

namespace {

// Builds a synthetic drawing in memory and times its conversion to HPGL. DxfWriter appends code
// and value pairs to one string; MarkerDxf fills two such writers side by side, one for block
// definitions and one for entities, and joins them behind a short header. BM_DxfImport makes that
// text before the timed loop, then passes it to DxfToHpgl again and again with the same output
// string. Meanwhile a silent message sink stands in for the installed one, which is put back after
// the loop.
class DxfWriter {
 public:
  void Group(int code, std::string_view value) {
    char buf[8];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, code);
    (void)ec;
    const std::size_t len = static_cast<std::size_t>(p - buf);
    // Right-aligns the code in three columns, so 8 becomes two spaces and 8. The min keeps the
    // unsigned subtraction from wrapping when a code has four digits.
    s_.append(3 - std::min<std::size_t>(3, len), ' ');
    s_.append(buf, p);
    s_ += '\n';
    s_ += value;
    s_ += '\n';
  }
  // Writes four fixed decimals, so 7.5 becomes 7.5000. The buffer must hold the whole number, as
  // the conversion's error code is dropped; the coordinates made here are far shorter than 32
  // characters.
  void Number(int code, double v) {
    char buf[32];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 4);
    (void)ec;
    Group(code, std::string_view(buf, static_cast<std::size_t>(p - buf)));
  }
  void Entity(std::string_view kind, std::string_view subclass) {
    Group(0, kind);
    Handle();
    Group(100, "AcDbEntity");
    Group(8, "CUT");
    Group(100, subclass);
  }
  void Handle() {
    char buf[16];
    // The counter rises before it is written, so the first handle is 101 in hexadecimal.
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, ++handle_, 16);
    (void)ec;
    Group(5, std::string_view(buf, static_cast<std::size_t>(p - buf)));
  }
  void Line(double x0, double y0, double x1, double y1) {
    Entity("LINE", "AcDbLine");
    Number(10, x0), Number(20, y0), Number(30, 0);
    Number(11, x1), Number(21, y1), Number(31, 0);
  }
  void LwPolyline(const std::vector<double>& xy, bool closed) {
    Entity("LWPOLYLINE", "AcDbPolyline");
    // xy holds x and y in turn, so the vertex count is half its size. The loop below skips an odd
    // last value, in step with the rounding down here.
    Group(90, std::to_string(xy.size() / 2));
    Group(70, closed ? "1" : "0");
    Number(43, 0);
    for (std::size_t i = 0; i + 1 < xy.size(); i += 2) Number(10, xy[i]), Number(20, xy[i + 1]);
  }
  std::string& text() { return s_; }

 private:
  std::string s_;
  unsigned handle_ = 0x100;
};

std::string MarkerDxf(std::size_t targetBytes) {
  // Pieces are laid in a grid; each one's data is made once per piece number.
  DxfWriter blocks, entities;
  int piece = 0;
  // The size is tested before each piece, so the text can pass the target by up to one piece, plus
  // the header and section lines added at the end.
  while (blocks.text().size() + entities.text().size() < targetBytes) {
    // Forty pieces to a row: the integer division gives the row, so piece 41 lands at (60, 80).
    const double ox = (piece % 40) * 60.0, oy = (piece / 40) * 80.0;
    const std::string name = "PIECE" + std::to_string(piece);
    blocks.Group(0, "BLOCK");
    blocks.Handle();
    blocks.Group(100, "AcDbEntity");
    blocks.Group(8, "0");
    blocks.Group(100, "AcDbBlockBegin");
    blocks.Group(2, name);
    blocks.Group(70, "0");
    blocks.Number(10, 0), blocks.Number(20, 0), blocks.Number(30, 0);
    std::vector<double> outline;
    for (int k = 0; k < 24; ++k) {
      const double a = k * 6.283185307179586 / 24;
      // An ellipse around (25, 35) in the block's own coordinates, roughened by a shift of 0, 0.7
      // or 1.4 in x. At k = 0 and k = 12 the shift is 0, which gives (45, 35) and (5, 35), the
      // points where the two notches start.
      outline.push_back(25 + 20 * std::cos(a) + (k % 3) * 0.7);
      outline.push_back(35 + 30 * std::sin(a));
    }
    blocks.LwPolyline(outline, true);
    blocks.Line(5, 35, 7.5, 35);
    blocks.Line(45, 35, 42.5, 35);
    blocks.Group(0, "ENDBLK");
    blocks.Handle();
    blocks.Group(100, "AcDbEntity");
    blocks.Group(8, "0");
    blocks.Group(100, "AcDbBlockEnd");

    entities.Entity("INSERT", "AcDbBlockReference");
    // Must be the same name as the block's, since it is the insert's only link to its outline.
    entities.Group(2, name);
    entities.Number(10, ox), entities.Number(20, oy), entities.Number(30, 0);
    entities.Number(41, 1), entities.Number(42, 1), entities.Number(43, 1);
    // Odd pieces are turned by 90 degrees about the insertion point, so the drawing holds rotated
    // inserts as well as shifted ones.
    entities.Number(50, (piece % 2) * 90.0);
    for (int k = 0; k < 6; ++k) entities.Line(ox + k, oy + 70, ox + k + 4.5, oy + 75.25);
    std::vector<double> grain;
    for (int k = 0; k < 20; ++k) grain.push_back(ox + 10 + k * 1.5), grain.push_back(oy + 5 + (k % 2));
    entities.LwPolyline(grain, false);
    entities.Entity("ARC", "AcDbCircle");
    entities.Number(10, ox + 30), entities.Number(20, oy + 60), entities.Number(30, 0);
    entities.Number(40, 3);
    entities.Group(100, "AcDbArc");
    entities.Number(50, 10), entities.Number(51, 70);
    entities.Entity("SPLINE", "AcDbSpline");
    entities.Group(70, "8"), entities.Group(71, "3"), entities.Group(72, "10");
    entities.Group(73, "6"), entities.Group(74, "0");
    entities.Number(42, 1e-10), entities.Number(43, 1e-10);
    // Six control points of degree 3 need 6 + 3 + 1 = 10 knots. Each end value stands four times,
    // which makes the curve start and end on its outer control points.
    for (double k : {0, 0, 0, 0, 1, 2, 3, 3, 3, 3}) entities.Number(40, k);
    for (int k = 0; k < 6; ++k) {
      entities.Number(10, ox + 5 + k * 8), entities.Number(20, oy + 50 + (k % 2) * 6);
      entities.Number(30, 0);
    }
    if (piece % 10 == 0) {
      entities.Entity("CIRCLE", "AcDbCircle");
      entities.Number(10, ox + 25), entities.Number(20, oy + 35), entities.Number(30, 0);
      entities.Number(40, 1);
    }
    ++piece;
  }
  std::string s = "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n";
  // Definitions go before the entities, so an insert refers to a block that was already read.
  s += "  0\nSECTION\n  2\nBLOCKS\n" + blocks.text() + "  0\nENDSEC\n";
  s += "  0\nSECTION\n  2\nENTITIES\n" + entities.text() + "  0\nENDSEC\n  0\nEOF\n";
  return s;
}

// Drops messages, so that displaying them adds nothing to the measured time.
struct QuietSink : MessageSink {
  void ShowMessage(int, int, const std::string&) override {}
};

// Arg: size factor (1: about 6.5 MB of DXF, whose HPGL fits the document's buffer; 4: four times
// that, with the bound raised for this measurement only).
void BM_DxfImport(benchmark::State& state) {
  const std::size_t factor = static_cast<std::size_t>(state.range(0));
  const std::string dxf = MarkerDxf(factor * 6500000);
  const std::size_t capacity = factor == 1 ? kDxfTextBufferSize : factor * kDxfTextBufferSize;
  std::string out;
  QuietSink sink;
  MessageSink* previous = SetMessageSink(&sink);
  int length = 0;
  for (auto _ : state) {
    const DxfResult r = DxfToHpgl(dxf, out, capacity);
    if (!r.ok()) {
      state.SkipWithError(r.reason.c_str());
      // Leaves the loop rather than the function: the previous sink must still be restored,
      // because the installed one is a local object.
      break;
    }
    length = r.length;
    benchmark::DoNotOptimize(out.data());
  }
  SetMessageSink(previous);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * dxf.size()));
  state.counters["dxf_MB"] = static_cast<double>(dxf.size()) / 1e6;
  state.counters["hpgl_MB"] = static_cast<double>(length) / 1e6;
}
BENCHMARK(BM_DxfImport)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace
