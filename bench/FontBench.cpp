// Speed of the font library: loading a full GBK big font from cold, and turning a mixed
// 40-character label into points with the fonts already cached, both through the export that
// the main program calls.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "fontlib/Tesmar.h"
#include "tests/fontlib/FontBuilder.h"
#include "tests/support/TempFolder.h"

namespace {

// Every double-byte code of the GBK range: lead bytes 0x81-0xFE, trail bytes 0x40-0xFE but 0x7F.
std::string GbkBigFont() {
  std::vector<fontbuild::Shape> shapes;
  for (unsigned lead = 0x81; lead <= 0xfe; ++lead) {
    for (unsigned trail = 0x40; trail <= 0xfe; ++trail) {
      if (trail != 0x7f) shapes.push_back({lead * 256 + trail, fontbuild::ZigZag(20, 8)});
    }
  }
  return fontbuild::BigFont(shapes, {8, 0, 0}, {{0x81, 0xfe}});
}

std::string LatinFont() {
  std::vector<fontbuild::Shape> shapes;
  for (unsigned c = 32; c < 127; ++c)
    shapes.push_back({c, c == 32 ? std::string("\x02\x08\x06\x00", 4) : fontbuild::ZigZag(20)});
  return fontbuild::ShapeFont(shapes, {10, 2, 0});
}

struct Fonts {
  TempFolder dir;
  std::string folder;
  Fonts() : folder(dir.path() + "/") {
    dir.Write("English.shx", LatinFont());
    dir.Write("Big.shx", GbkBigFont());
  }
};

Fonts& SharedFonts() {
  static Fonts fonts;
  return fonts;
}

bool Plot(const Fonts& f, const char* text, std::vector<int>& xs, std::vector<int>& ys) {
  int count = 0, status = 0;
  const int x = 0, y = 0;
  const double w = 0.5, h = 0.6, g = 0.2, angle = 0.0, scale = 1.0;
  return dov_TextPloterFormat(count, xs.data(), ys.data(), int(xs.size()), text, "Big.shx",
                              f.folder.c_str(), x, y, w, h, g, angle, scale, 4.0, &status) &&
         status == TESMAR_DONE;
}

void BM_LoadBigFont(benchmark::State& state) {
  Fonts& f = SharedFonts();
  const std::string big = f.dir.File("Big.shx");
  std::vector<int> xs(4000), ys(4000);
  long stamp = 1000;
  for (auto _ : state) {
    state.PauseTiming();
    const struct timespec times[2] = {{stamp, 0}, {stamp, 0}};
    ++stamp;
    utimensat(AT_FDCWD, big.c_str(), times, 0);  // a new time: the cached copy is stale
    state.ResumeTiming();
    if (!Plot(f, "\xd6\xd0", xs, ys)) state.SkipWithError("big font not drawn");
  }
}
BENCHMARK(BM_LoadBigFont)->Unit(benchmark::kMillisecond);

void BM_TextToPoints(benchmark::State& state) {
  Fonts& f = SharedFonts();
  // 30 Latin characters and 10 double-byte ones.
  const std::string text =
      "Piece 12 size 38 left-front  \xd6\xd0\xce\xc4\xb2\xe2\xca\xd4\xb1\xea\xc7\xa9"
      "\xb3\xdf\xc2\xeb\xd7\xf3\xc7\xb0"
      "A";
  std::vector<int> xs(4000), ys(4000);
  Plot(f, text.c_str(), xs, ys);  // fonts into the cache
  for (auto _ : state) {
    if (!Plot(f, text.c_str(), xs, ys)) state.SkipWithError("label not drawn");
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TextToPoints);

}  // namespace
