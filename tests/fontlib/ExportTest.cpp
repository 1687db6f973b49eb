// The exports, called through the shared library as the main program calls them: its own
// arguments and folder "FONTS" with the built English font, the retry when the arrays are too
// small, refusals, missing characters, arcs as chords, and the untouched current directory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fontlib/Tesmar.h"
#include "fontlib/TesmarKeys.h"
#include "tests/fontlib/FontBuilder.h"
#include "tests/support/TempFolder.h"

using namespace fontbuild;
using tesmar::kTesmarPathKey;

namespace {

struct Call {
  int count = -7;
  int status = -1;
  bool ok = false;
  std::vector<int> xs, ys;
};

// The main program's call: no big font, folder "FONTS", width 0.5, height 0.6, spacing 0.2.
Call Plot(const std::string& text, int capacity = 2000, const char* folder = "FONTS",
          const char* bigFont = "", double angle = 0.0, double scale = 1.0,
          double tolerance = 4.0) {
  Call c;
  c.xs.assign(std::size_t(capacity) + 8, INT_MIN);
  c.ys.assign(std::size_t(capacity) + 8, INT_MIN);
  const int x = 0, y = 0;
  const double w = 0.5, h = 0.6, g = 0.2;
  c.ok = dov_TextPloterFormat(c.count, c.xs.data(), c.ys.data(), capacity, text.c_str(), bigFont,
                              folder, x, y, w, h, g, angle, scale, tolerance, &c.status);
  return c;
}

std::string Cwd() {
  char buf[PATH_MAX];
  return getcwd(buf, sizeof buf) ? buf : "";
}

TEST(Export, TheMainProgramsCallDrawsLatinTextFromTheBuiltFont) {
  const std::string before = Cwd();
  const Call c = Plot("Ruvo 12-ab!");
  EXPECT_EQ(Cwd(), before);
  ASSERT_TRUE(c.ok);
  EXPECT_EQ(c.status, TESMAR_DONE);
  ASSERT_GT(c.count, 0);
  EXPECT_EQ(c.count % 2, 0);
  for (int i = 0; i < c.count; ++i) {
    EXPECT_GE(c.xs[std::size_t(i)], -1);
    EXPECT_LE(c.xs[std::size_t(i)], 5000 * 11 + 1);
    EXPECT_GE(c.ys[std::size_t(i)], -1);
    EXPECT_LE(c.ys[std::size_t(i)], 6001);
  }
  EXPECT_EQ(c.xs[std::size_t(c.count)], INT_MIN);  // nothing past the points
  // Every printable character is in the font; a blank is never missing.
  std::string all;
  for (char ch = 32; ch < 127; ++ch) all += ch;
  for (std::size_t at = 0; at < all.size(); at += 40) {
    const Call p = Plot(all.substr(at, 40), 20000);
    EXPECT_EQ(p.status, TESMAR_DONE) << all.substr(at, 40);
  }
  EXPECT_EQ(Plot(" ").status, TESMAR_REFUSED);                    // a blank alone draws nothing
  EXPECT_EQ(Plot("ENGLISH", 2000, "fonts").status, TESMAR_DONE);  // folder name in any case
}

TEST(Export, ArraysTooSmallWriteNothingAndGiveTheCountNeeded) {
  const Call full = Plot("Label 1234");
  ASSERT_TRUE(full.ok);
  const Call small = Plot("Label 1234", 10);
  EXPECT_FALSE(small.ok);
  EXPECT_EQ(small.status, TESMAR_ARRAYS_TOO_SMALL);
  EXPECT_EQ(small.count, full.count);
  for (int v : small.xs) EXPECT_EQ(v, INT_MIN);
  const Call retry = Plot("Label 1234", small.count);
  EXPECT_TRUE(retry.ok);
  EXPECT_EQ(std::vector<int>(retry.xs.begin(), retry.xs.begin() + retry.count),
            std::vector<int>(full.xs.begin(), full.xs.begin() + full.count));
}

TEST(Export, RefusalsLeaveTheCountAlone) {
  EXPECT_FALSE(Plot("").ok);
  EXPECT_EQ(Plot("").count, -7);
  EXPECT_EQ(Plot("").status, TESMAR_REFUSED);
  EXPECT_EQ(Plot(std::string(256, 'A'), 20000).count, -7);
  EXPECT_EQ(Plot("A", 2000, "FONTS", std::string(300, 'x').c_str()).count, -7);
  EXPECT_TRUE(Plot(std::string(255, 'A'), 200000).ok);
  // Out-of-range results are dropped, never converted.
  const Call huge = Plot("AB", 2000, "FONTS", "", 0.0, 1e300);
  EXPECT_FALSE(huge.ok);
  EXPECT_EQ(huge.count, 0);
  EXPECT_FALSE(Plot("AB", 2000, "FONTS", "", 0.0, NAN).ok);
}

TEST(Export, MissingCharactersAreReported) {
  // No big font in FONTS: the double-byte characters are left out, the rest is drawn.
  const Call c = Plot("AB\xd6\xd0\xce\xc4");
  EXPECT_TRUE(c.ok);
  EXPECT_EQ(c.status, TESMAR_MISSING_CHARS);
  EXPECT_GT(c.count, 0);
  const Call none = Plot("\xd6\xd0");
  EXPECT_FALSE(none.ok);
  EXPECT_EQ(none.status, TESMAR_MISSING_CHARS);
}

TEST(Export, FontsInAFolderWithABigFontNamedInAnotherCase) {
  TempFolder dir;
  // A circle 'O' and a big-font character; the big font's file name differs in case.
  dir.Write("english.SHX",
            ShapeFont({{'O', std::string{char(2), char(8), char(4), char(0), char(1), char(10),
                                         char(4), char(0)}},
                       {'I', std::string{char(2), char(1), char(8), char(0), char(10)}}}));
  dir.Write("ChineseSimp.SHX",
            BigFont({{0xd6d0, std::string{char(2), char(1), char(8), char(10), char(10)}}}));
  const std::string folder = dir.path() + "/";
  const Call c = Plot("O\xd6\xd0", 2000, folder.c_str(), "chinesesimp.shx", 0.0, 1.0, 2.0);
  ASSERT_TRUE(c.ok);
  EXPECT_EQ(c.status, TESMAR_DONE);
  // The circle comes as chords joined end to end, then one segment for the big-font stroke.
  const int chords = c.count / 2 - 1;
  ASSERT_GE(chords, 3);
  EXPECT_LE(chords, 64);
  for (int k = 1; k < chords; ++k) {
    EXPECT_EQ(c.xs[std::size_t(2 * k)], c.xs[std::size_t(2 * k - 1)]);
    EXPECT_EQ(c.ys[std::size_t(2 * k)], c.ys[std::size_t(2 * k - 1)]);
  }
  EXPECT_EQ(c.xs[0], c.xs[std::size_t(2 * chords - 1)]);  // closed
  EXPECT_EQ(c.ys[0], c.ys[std::size_t(2 * chords - 1)]);

  // The same record through ShapePointsArr: the arc is one marked triple there.
  _FontDispPurpoAdjParam p(0, 0);
  std::snprintf(p.text, sizeof p.text, "OI");
  std::snprintf(p.fontFolder, sizeof p.fontFolder, "%s", folder.c_str());
  int status = -1;
  CSArray<Vertex>* pts = ShapePointsArr(p, &status);
  ASSERT_NE(pts, nullptr);
  EXPECT_EQ(status, TESMAR_DONE);
  ASSERT_EQ(pts->GetCount(), 5);
  for (int i = 0; i < 3; ++i) EXPECT_GT(pts->GetAt(i).x, kArcMarker - 1e6);
  EXPECT_LT(pts->GetAt(3).x, kArcMarker / 2);
  // The integer export empties the shared array after each call.
  Plot("I", 2000, folder.c_str());
  EXPECT_FALSE(pts->HasBlocks());

  // No big-font name: "RuvoFont.shx" of the same folder.
  EXPECT_EQ(Plot("\xd6\xd0", 2000, folder.c_str()).status, TESMAR_MISSING_CHARS);
  dir.Write("RuvoFont.shx",
            BigFont({{0xd6d0, std::string{char(2), char(1), char(8), char(10), char(10)}}}));
  EXPECT_EQ(Plot("\xd6\xd0", 2000, folder.c_str()).status, TESMAR_DONE);
}

TEST(Export, ShapePointsArrRefusesEmptyAndUnterminatedFields) {
  int status = -1;
  _FontDispPurpoAdjParam p(0, 0);
  p.text[0] = 0;
  EXPECT_EQ(ShapePointsArr(p, &status), nullptr);
  EXPECT_EQ(status, TESMAR_REFUSED);
  using Field = char(_FontDispPurpoAdjParam::*)[256];
  for (Field field : {&_FontDispPurpoAdjParam::text, &_FontDispPurpoAdjParam::bigFontFile,
                      &_FontDispPurpoAdjParam::fontFolder}) {
    _FontDispPurpoAdjParam q(0, 0);
    std::memset(q.*field, 'A', sizeof(q.*field));  // no NUL anywhere
    EXPECT_EQ(ShapePointsArr(q, &status), nullptr);
  }
  _FontDispPurpoAdjParam ok(0, 0);
  std::snprintf(ok.text, sizeof ok.text, "AB");
  std::snprintf(ok.fontFolder, sizeof ok.fontFolder, "FONTS");
  CSArray<Vertex>* pts = ShapePointsArr(ok, &status);
  ASSERT_NE(pts, nullptr);
  EXPECT_EQ(status, TESMAR_DONE);
  EXPECT_GT(pts->GetCount(), 0);
  EXPECT_EQ(pts->GetCount() % 2, 0);
}

TEST(Export, GetExePathIsTheLibrarysOwnFolder) {
  EXPECT_EQ(GetExePath("wrong key"), nullptr);
  EXPECT_EQ(GetExePath(nullptr), nullptr);
  const char* a = GetExePath(kTesmarPathKey);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, GetExePath(kTesmarPathKey));
  const std::string dir = a;
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.back(), '/');
  EXPECT_TRUE(std::filesystem::exists(dir + "FONTS/English.shx")) << dir;
  EXPECT_TRUE(std::filesystem::exists(dir + "FONTS/Hershey-fonts-NOTICE.txt"));
}

}  // namespace
