// Speed of the converter library Ovrin (goal: above 100 MB/s of DXF on one core, and a file four
// times larger in at most 4.5 times the time). The drawing is an R12 file with CR LF line ends
// as a CAD program writes a marker: per piece a closed outline POLYLINE, a grain line and two
// TEXT labels.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "dxfconv/OvrinConvert.h"

namespace {

// Writes a drawing of repeated pieces as R12 text in memory and times its conversion by RunOvrin.
// R12Writer turns records into code and value pairs with CR LF ends, and MarkerR12 drives it until
// the text reaches the target size. BM_Ovrin first makes one untimed call to learn how much room
// the output needs; the timed calls then write into a buffer of just that size.
class R12Writer {
 public:
  void Group(int code, std::string_view value) {
    char buf[8];
    const auto [p, ec] = std::to_chars(buf, buf + sizeof buf, code);
    (void)ec;
    const std::size_t len = static_cast<std::size_t>(p - buf);
    // The comparison guards the unsigned subtraction, which would wrap for a code of four digits
    // and ask for a huge run of spaces.
    s_.append(len < 3 ? 3 - len : 0, ' ');
    s_.append(buf, p);
    s_ += "\r\n";
    s_ += value;
    s_ += "\r\n";
  }
  void Number(int code, double v) {
    char buf[32];
    const auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 4);
    (void)ec;
    Group(code, std::string_view(buf, static_cast<std::size_t>(p - buf)));
  }
  void Record(std::string_view name, std::string_view layer) {
    Group(0, name);
    char buf[16];
    const auto [p, ec] = std::to_chars(buf, buf + sizeof buf, ++handle_, 16);
    (void)ec;
    Group(5, std::string_view(buf, static_cast<std::size_t>(p - buf)));
    Group(8, layer);
  }
  void Polyline(const std::vector<double>& xy, bool closed) {
    Record("POLYLINE", "CUT");
    // Code 66 announces that the vertices follow as records of their own, so no count is written
    // and SEQEND has to close the list.
    Group(66, "1");
    Number(10, 0), Number(20, 0), Number(30, 0);
    Group(70, closed ? "1" : "0");
    for (std::size_t i = 0; i + 1 < xy.size(); i += 2) {
      Record("VERTEX", "CUT");
      Number(10, xy[i]), Number(20, xy[i + 1]), Number(30, 0);
      Group(70, "0");
    }
    Record("SEQEND", "CUT");
  }
  void Text(double x, double y, double height, double angle, std::string_view text) {
    Record("TEXT", "PEN");
    Number(10, x), Number(20, y), Number(30, 0);
    Number(40, height);
    Group(1, text);
    Number(50, angle);
    Number(41, 0.8);
  }
  std::string& text() { return s_; }

 private:
  std::string s_;
  unsigned handle_ = 0x100;
};

std::string MarkerR12(std::size_t targetBytes) {
  R12Writer w;
  w.Group(0, "SECTION"), w.Group(2, "HEADER"), w.Group(9, "$ACADVER"), w.Group(1, "AC1009");
  w.Group(0, "ENDSEC");
  w.Group(0, "SECTION"), w.Group(2, "ENTITIES");
  // Only whole pieces are written, so the text can pass the target by up to one piece and the two
  // end records.
  for (int piece = 0; w.text().size() < targetBytes; ++piece) {
    const double ox = (piece % 40) * 60.0, oy = (piece / 40) * 80.0;
    std::vector<double> outline;
    for (int k = 0; k < 24; ++k) {
      const double a = k * 6.283185307179586 / 24;
      // There are no blocks here, so each point carries the grid offset itself: piece 41 has ox =
      // 60 and oy = 80, and its outline starts at (105, 115).
      outline.push_back(ox + 25 + 20 * std::cos(a) + (k % 3) * 0.7);
      outline.push_back(oy + 35 + 30 * std::sin(a));
    }
    w.Polyline(outline, true);
    w.Polyline({ox + 25, oy + 10, ox + 25, oy + 60}, false);
    w.Text(ox + 10, oy + 40, 3.5, 90, "PIECE " + std::to_string(piece));
    w.Text(ox + 12, oy + 20, 2.5, 0, "SIZE 38  FABRIC A");
  }
  w.Group(0, "ENDSEC");
  w.Group(0, "EOF");
  // text() returns a reference, so without the move the whole string of several megabytes would be
  // copied.
  return std::move(w.text());
}

// Arg: size factor (1: about 6.5 MB of DXF).
void BM_Ovrin(benchmark::State& state) {
  const std::size_t factor = static_cast<std::size_t>(state.range(0));
  const std::string dxf = MarkerR12(factor * 6500000);
  std::vector<char> out;
  std::size_t needed = 0;
  StderrOvrinNotifier notifier;
  // Called with no output buffer, just for the byte count left in needed. Standing before the
  // loop, it keeps sizing and allocation out of the timing.
  RunOvrin(dxf.c_str(), nullptr, 1, 0, &needed, notifier);
  out.resize(needed);
  for (auto _ : state) {
    // A result of 1 means the output was written; anything else ends the run, as a speed for
    // incomplete output would mislead.
    if (RunOvrin(dxf.c_str(), out.data(), 1, out.size(), nullptr, notifier) != 1) {
      state.SkipWithError("the HPGL did not fit");
      break;
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * dxf.size()));
  state.counters["dxf_MB"] = static_cast<double>(dxf.size()) / 1e6;
  state.counters["hpgl_MB"] = static_cast<double>(needed) / 1e6;
}
BENCHMARK(BM_Ovrin)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace
