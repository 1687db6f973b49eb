// The drawing exports through the shared library, into a white image with a black cosmetic pen
// and no antialiasing, with fonts built for the test: where the strokes land, which way up the
// boxed layout stands, that ignored arguments change nothing, and the refusals.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "fontlib/Tesmar.h"
#include "tests/fontlib/FontBuilder.h"
#include "tests/support/TempFolder.h"

using namespace fontbuild;

namespace {

struct Segment {
  double x0, y0, x1, y1;
};

QImage White(int w = 200, int h = 150) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::white);
  return img;
}

void Prepare(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing, false);
  QPen pen(Qt::black);
  pen.setWidth(0);
  p.setPen(pen);
}

std::vector<QPoint> Ink(const QImage& img) {
  std::vector<QPoint> ink;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixel(x, y) != qRgb(255, 255, 255)) ink.emplace_back(x, y);
  return ink;
}

double Distance(const QPoint& p, const Segment& s) {
  const double dx = s.x1 - s.x0, dy = s.y1 - s.y0;
  const double len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((p.x() - s.x0) * dx + (p.y() - s.y0) * dy) / len2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x() - (s.x0 + t * dx), p.y() - (s.y0 + t * dy));
}

// Every inked pixel lies within 1 px of a segment, and every segment's midpoint is inked.
void ExpectStrokes(const QImage& img, const std::vector<Segment>& segments) {
  const std::vector<QPoint> ink = Ink(img);
  ASSERT_FALSE(ink.empty());
  for (const QPoint& p : ink) {
    double best = 1e9;
    for (const Segment& s : segments) best = std::min(best, Distance(p, s));
    EXPECT_LE(best, 1.0) << "stray ink at " << p.x() << "," << p.y();
  }
  for (const Segment& s : segments) {
    const int mx = int(std::lround((s.x0 + s.x1) / 2)), my = int(std::lround((s.y0 + s.y1) / 2));
    bool inked = false;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (img.valid(mx + dx, my + dy) && img.pixel(mx + dx, my + dy) != qRgb(255, 255, 255))
          inked = true;
    EXPECT_TRUE(inked) << "no ink at the midpoint " << mx << "," << my;
  }
}

// Above 10: an "L" 10 units tall and 6 wide, and a half circle of radius 5 drawn
// counter-clockwise from its right end.
class DrawFonts : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string L{char(2), char(8), char(0), char(10), char(1), char(8), char(0),
                        char(-10), char(8), char(6), char(0), char(2)};
    const std::string arc{char(2), char(8), char(10), char(0), char(1), char(10), char(5),
                          char(0x04), char(2)};
    dir.Write("English.shx", ShapeFont({{'L', L}, {'C', arc}}));
    folder = dir.path() + "/";
  }

  _FontDispPurpoAdjParam Boxed(const char* text, QPainter* p, Vertex c0, Vertex c1) const {
    _FontDispPurpoAdjParam r(reinterpret_cast<std::intptr_t>(p), 0);
    std::snprintf(r.text, sizeof r.text, "%s", text);
    std::snprintf(r.fontFolder, sizeof r.fontFolder, "%s", folder.c_str());
    r.box.corner0 = c0;
    r.box.corner1 = c1;
    r.size.spacing = 0;
    return r;
  }

  TempFolder dir;
  std::string folder;
};

TEST_F(DrawFonts, AnLStandsOnItsBaseLine) {
  // ShapeDrawInfo: 50 pixels to the unit, foot on row 100, from column 50.
  QImage plain = White();
  {
    QPainter p(&plain);
    Prepare(p);
    int status = -1;
    ASSERT_TRUE(ShapeDrawInfo("L", folder.c_str(), "", CPoint{0, 0}, CRect{0, 0, 0, 0}, 0, 0, &p,
                              &status));
    EXPECT_EQ(status, TESMAR_DONE);
  }
  ExpectStrokes(plain, {{50, 50, 50, 100}, {50, 100, 80, 100}});

  // ShapeDrawInfoEx_Ex_: fitted to the box (10,10)-(40,70) and upright, foot on its bottom.
  QImage boxed = White();
  {
    QPainter p(&boxed);
    Prepare(p);
    ASSERT_TRUE(ShapeDrawInfoEx_Ex_(Boxed("L", &p, {10, 10, 0}, {40, 70, 0}), nullptr));
  }
  ExpectStrokes(boxed, {{10, 10, 10, 70}, {10, 70, 40, 70}});
}

TEST_F(DrawFonts, TheRecordsScaleAndAngleActAboutTheLowerLeftCornerOnScreen) {
  // The caller's angle is held negated; a positive one turns counter-clockwise as seen.
  struct Case {
    double callersAngle, scale;
    std::vector<Segment> expected;
  };
  const std::vector<Case> cases = {
      {0, 1, {{50, 50, 50, 100}, {50, 100, 80, 100}}},
      {0, 2, {{50, 0, 50, 100}, {50, 100, 110, 100}}},
      {90, 1, {{0, 100, 50, 100}, {50, 70, 50, 100}}},
  };
  for (const Case& c : cases) {
    QImage img = White();
    {
      QPainter p(&img);
      Prepare(p);
      _FontDispPurpoAdjParam r(0, 0);
      r.rotate.angle = -c.callersAngle;
      r.scale.factor = c.scale;
      ASSERT_TRUE(ShapeDrawInfoEx("L", folder.c_str(), "", r, &p, nullptr));
    }
    SCOPED_TRACE(c.callersAngle);
    ExpectStrokes(img, c.expected);
  }
}

TEST_F(DrawFonts, AnUpperHalfCircleStaysAboveItsCentreInTheBox) {
  QImage img = White();
  {
    QPainter p(&img);
    Prepare(p);
    ASSERT_TRUE(ShapeDrawInfoEx_Ex_(Boxed("C", &p, {10, 10, 0}, {110, 60, 0}), nullptr));
  }
  // Centre (60, 60) on screen, radius 50: rows 10 to 60 only, the top reached at column 60.
  const std::vector<QPoint> ink = Ink(img);
  ASSERT_FALSE(ink.empty());
  int top = 1000;
  for (const QPoint& q : ink) {
    EXPECT_LE(q.y(), 60) << q.x();
    EXPECT_LE(std::abs(std::hypot(q.x() - 60.0, q.y() - 60.0) - 50.0), 1.5) << q.x() << "," << q.y();
    top = std::min(top, q.y());
  }
  EXPECT_LE(top, 11);
}

TEST_F(DrawFonts, ShapeDrawInfoIgnoresItsPointRectangleAndNumbers) {
  auto draw = [&](CPoint pt, CRect rc, double a, double b) {
    QImage img = White();
    QPainter p(&img);
    Prepare(p);
    EXPECT_TRUE(ShapeDrawInfo("LCL", folder.c_str(), "", pt, rc, a, b, &p, nullptr));
    p.end();
    return img;
  };
  const QImage first = draw({0, 0}, {0, 0, 0, 0}, 0, 0);
  EXPECT_FALSE(Ink(first).empty());
  for (const QImage& other : {draw({300, -40}, {5, 5, 90, 60}, 2.5, -7), draw({-1, 9}, {}, 1e9, 0)})
    EXPECT_TRUE(other == first);
}

TEST_F(DrawFonts, RefusalsLeaveTheImageUntouched) {
  QImage img = White();
  const QImage blank = img;
  QPainter p(&img);
  Prepare(p);
  TempFolder empty;
  const std::string none = empty.path() + "/";
  int status = -1;
  EXPECT_FALSE(ShapeDrawInfo("L", folder.c_str(), "", {}, {}, 0, 0, nullptr, &status));
  EXPECT_EQ(status, TESMAR_REFUSED);
  EXPECT_FALSE(ShapeDrawInfo("", folder.c_str(), "", {}, {}, 0, 0, &p, nullptr));
  EXPECT_FALSE(ShapeDrawInfo("L", none.c_str(), "", {}, {}, 0, 0, &p, nullptr));  // no font
  EXPECT_FALSE(ShapeDrawInfoEx("L", folder.c_str(), "", _FontDispPurpoAdjParam(0, 0), nullptr,
                               nullptr));
  _FontDispPurpoAdjParam r = Boxed("L", nullptr, {10, 10, 0}, {40, 70, 0});
  EXPECT_FALSE(ShapeDrawInfoEx_Ex(r, nullptr));   // extra1 0
  EXPECT_FALSE(ShapeDrawInfoEx_Ex_(r, nullptr));
  r.extra1 = reinterpret_cast<std::intptr_t>(&p);
  r.text[0] = 0;
  EXPECT_FALSE(ShapeDrawInfoEx_Ex_(r, nullptr));
  std::snprintf(r.text, sizeof r.text, "L");
  std::snprintf(r.fontFolder, sizeof r.fontFolder, "%s", none.c_str());
  EXPECT_FALSE(ShapeDrawInfoEx_Ex_(r, nullptr));
  EXPECT_FALSE(DrawShxFormatText(nullptr));
  p.end();
  EXPECT_TRUE(img == blank);
}

TEST_F(DrawFonts, TheFlatEnginesPointsAreDrawnAsTheirPairs) {
  const std::string body{char(2), char(1), char(8), char(0), char(10), char(8), char(4), char(0)};
  dir.Write("big.shx", BigFont({{0xA3C1, body}}, Metrics{10, 2, 0}));
  // Height 50 over an above of 10, from (20, 20): up to row 70, then right to column 40.
  ASSERT_NE(PointsCoordinatesOfString("A", dir.File("big.shx").c_str(), CPoint{20, 20}, CRect{},
                                      50.0f, 0, 0),
            nullptr);
  QImage img = White();
  {
    QPainter p(&img);
    Prepare(p);
    EXPECT_TRUE(DrawShxFormatText(&p));
  }
  ExpectStrokes(img, {{20, 20, 20, 70}, {20, 70, 40, 70}});
  FreeTempMem();
}

TEST_F(DrawFonts, ABlankKeepsItsPlaceOnScreen) {
  // The built font has no glyph for the blank, so the library's own font shows it: "L L" is
  // wider than "LL" by about a blank.
  auto width = [&](const char* text) {
    QImage img = White(600, 150);
    QPainter p(&img);
    Prepare(p);
    EXPECT_TRUE(ShapeDrawInfo(text, "", "", {}, {}, 0, 0, &p, nullptr));
    p.end();
    int right = 0;
    for (const QPoint& q : Ink(img)) right = std::max(right, q.x());
    return right;
  };
  EXPECT_GT(width("L L"), width("LL") + 10);
}

}  // namespace
