// The flat font engine and its geometry helpers: rounding, midpoints, the linear solver, circle
// centres, the big-font index and a character laid out from it.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "fontlib/FlatEngine.h"
#include "fontlib/Tesmar.h"
#include "tests/fontlib/FontBuilder.h"
#include "tests/support/TempFolder.h"

using namespace fontbuild;

namespace {

// Checks the flat engine's integer geometry, then its fonts and points, against results worked out
// by hand. The geometry calls take their input as arguments, but the font calls share state:
// ShxFileDataToMem fills one global font that LocationOfCharacterInsShxFile searches, and laid-out
// points gather in tesmar::g_legacyPoints. Stretch and rotate then change those points in place,
// so the order of calls within a test matters. Tests that fill the list empty it themselves,
// because it outlives the font and the test.
bool Same(CPoint a, CPoint b) { return a.x == b.x && a.y == b.y; }

TEST(FlatGeometry, RotationRoundsToTheNearest) {
  // An angle in degrees, about 36.87, despite its name. It turns (2, 0) into (1.6, 1.2), which
  // tells rounding from truncation: cutting off the fraction would give x = 1.
  const double cos08 = std::atan2(0.6, 0.8) * 180.0 / 3.14159265358979323846;  // cos 0.8, sin 0.6
  struct Case {
    CPoint p;
    double angle;
    bool rotate;
    CPoint expected;
  };
  for (const Case& c : {Case{{-2, 0}, cos08, true, {-2, -1}},   // -1.6, -1.2
                        Case{{2, 0}, cos08, true, {2, 1}},      // 1.6, 1.2
                        Case{{0, 5}, 90, true, {-5, 0}},
                        Case{{-2, 0}, cos08, false, {-2, 0}},
                        Case{{INT_MAX, INT_MIN}, 0, true, {INT_MAX, INT_MIN}}})
    EXPECT_TRUE(Same(PointAfterRotate(c.p, c.angle, c.rotate), c.expected))
        << c.p.x << "," << c.p.y << " by " << c.angle;
}

TEST(FlatGeometry, MiddlePointsDoNotOverflow) {
  struct Case {
    CPoint a, b, expected;
  };
  // Adding INT_MAX and INT_MAX - 2 as ints would overflow before the halving. Odd sums drop the
  // half towards zero: -7 + 0 gives -3, and INT_MAX + INT_MIN = -1 gives 0.
  for (const Case& c : {Case{{INT_MAX, INT_MAX}, {INT_MAX - 2, INT_MAX}, {INT_MAX - 1, INT_MAX}},
                        Case{{INT_MIN, INT_MIN}, {INT_MIN, INT_MIN}, {INT_MIN, INT_MIN}},
                        Case{{INT_MAX, -3}, {INT_MIN, 0}, {0, -1}},
                        Case{{-7, 4}, {0, 0}, {-3, 2}}})
    EXPECT_TRUE(Same(MiddlePoint(c.a, c.b), c.expected)) << c.a.x << " " << c.b.x;
}

TEST(FlatGeometry, SolverPivotsAndRefusesSingularSystems) {
  // Rows are stored one after another: y = 2, then x = 3. Elimination has to swap rows before it
  // can divide, and the solution overwrites b as {3, 2}.
  double a[] = {0, 1, 1, 0};  // the first pivot is 0
  double b[] = {2, 3};
  ASSERT_EQ(agaus(a, b, 2), 1);
  EXPECT_NEAR(b[0], 3.0, 1e-12);
  EXPECT_NEAR(b[1], 2.0, 1e-12);
  double c[] = {2, 1, -1, -3, -1, 2, -2, 1, 2};
  double d[] = {8, -11, -3};
  ASSERT_EQ(agaus(c, d, 3), 1);
  EXPECT_NEAR(d[0], 2.0, 1e-9);
  EXPECT_NEAR(d[1], 3.0, 1e-9);
  EXPECT_NEAR(d[2], -1.0, 1e-9);
  // The second row is twice the first, so there is no single solution and the result is 0. A size
  // of 0 is refused the same way.
  double s[] = {1, 2, 2, 4};
  double t[] = {1, 2};
  EXPECT_EQ(agaus(s, t, 2), 0);
  EXPECT_EQ(agaus(s, t, 0), 0);
}

TEST(FlatGeometry, CircleCentresAndArcStarts) {
  EXPECT_TRUE(Same(CenterPoint({0, 0}, {2, 0}, {0, 2}), CPoint{1, 1}));
  EXPECT_TRUE(Same(CenterPoint({-10, 0}, {10, 0}, {0, 10}), CPoint{0, 0}));
  // Three points on one line have no circle through them; INT_MIN in both coordinates reports
  // that.
  EXPECT_TRUE(Same(CenterPoint({0, 0}, {1, 1}, {5, 5}), CPoint{INT_MIN, INT_MIN}));
  EXPECT_DOUBLE_EQ(GetStartAngle(128, 0, 5, 0x12), 67.5);  // octant 1 and half an octant
  // 0xB2 is negative as a signed char. The start octant is the low three bits of the high digit,
  // 0xB & 7 = 3, and 3 * 45 = 135.
  EXPECT_DOUBLE_EQ(GetStartAngle(0, 0, 5, static_cast<signed char>(0xB2)), 135.0);
}

// A big font with 'A' at its full-width code: a stroke up 10 units, then 4 to the right.
class FlatFontFile : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string body{char(2), char(1), char(8), char(0), char(10), char(8), char(4), char(0)};
    // 0xA3C1 is lead byte 0xA3 followed by 'A' + 0x80, that is 0x41 + 0x80 = 0xC1.
    font = BigFont({{0xA3C1, body}}, Metrics{10, 2, 0});
    dir.Write("big.shx", font);
    path = dir.File("big.shx");
  }
  TempFolder dir;
  std::string font, path;
};

TEST_F(FlatFontFile, AsciiIsLookedUpAtItsFullWidthCode) {
  ASSERT_TRUE(ShxFileDataToMem(path.c_str()));
  EXPECT_GT(LocationOfCharacterInsShxFile(0xA3C1), 0);
  // The index holds just the stored code. The step from 'A' to 0xA3C1 belongs to the string layout
  // below, not to this lookup.
  EXPECT_EQ(LocationOfCharacterInsShxFile('A'), -1);
  // Height 20 over an above of 10: twice the font's units, from (100, 200).
  CSArray<CPoint>* pts = PointsCoordinatesOfString("AA", path.c_str(), {100, 200}, {0, 0, 0, 0},
                                                   20.0f, 3, 0);
  ASSERT_NE(pts, nullptr);
  // Points come as start and end pairs: two characters of two strokes make 2 * 2 * 2 = 8.
  ASSERT_EQ(pts->GetCount(), 8);
  EXPECT_TRUE(Same(pts->GetAt(0), CPoint{100, 200}));
  EXPECT_TRUE(Same(pts->GetAt(1), CPoint{100, 220}));
  EXPECT_TRUE(Same(pts->GetAt(3), CPoint{108, 220}));
  EXPECT_TRUE(Same(pts->GetAt(4), CPoint{111, 200}));  // advance 8 and spacing 3
  // The points span x 100 to 119 and y 200 to 220. They are mapped onto the new box in place, so
  // the last one, (119, 220), lands on its corner (110, 20), seen through the same pts pointer.
  EXPECT_EQ(PointsCoordinatesStretch({0, 0, 110, 20}), 8);
  EXPECT_TRUE(Same(pts->GetAt(7), CPoint{110, 20}));
  EXPECT_EQ(PointsCoordinatesRotate({0, 0}, 90), 8);
  EXPECT_TRUE(Same(pts->GetAt(7), CPoint{-20, 110}));

  // This variant fills the caller's array and returns its address.
  CSArray<CPoint> mine;
  ASSERT_EQ(PointsCoordinatesArrayOfString("A", path.c_str(), {0, 0}, {0, 0, 0, 0}, 10.0f, 0, 90,
                                           &mine),
            &mine);
  ASSERT_EQ(mine.GetCount(), 4);
  EXPECT_TRUE(Same(mine.GetAt(1), CPoint{-10, 0}));  // turned counter-clockwise about the origin
  // Two characters are passed but one is laid out, and its 4 points replace the 8 from before, as
  // the count after FreeTempMem confirms.
  EXPECT_EQ(PointsCoordinatesOfCharacter("AA", path.c_str(), {0, 0}, {}, 10.0f, 0, 0)->GetCount(), 4);
  FreeTempMem();  // the font goes, the points stay
  EXPECT_EQ(LocationOfCharacterInsShxFile(0xA3C1), -1);
  EXPECT_EQ(tesmar::g_legacyPoints.GetCount(), 4);
  tesmar::g_legacyPoints.Empty();
  // With no points there is nothing to transform, which both calls report as -1.
  EXPECT_EQ(PointsCoordinatesStretch({0, 0, 1, 1}), -1);
  EXPECT_EQ(PointsCoordinatesRotate({0, 0}, 1), -1);
}

TEST_F(FlatFontFile, ATruncatedIndexIsRefusedAndFreesTheFirstLoad) {
  ASSERT_TRUE(ShxFileDataToMem(path.c_str()));
  // 31 bytes of header and counts, 4 for the one escape range and 8 for one index entry, so the
  // cut falls between the font info's entry and the character's.
  dir.Write("short.shx", font.substr(0, 31 + 4 + 8));  // the index has two entries
  EXPECT_FALSE(ShxFileDataToMem(dir.File("short.shx").c_str()));
  // The refused load has already dropped the good font; a lookup must not answer from the earlier
  // file.
  EXPECT_EQ(LocationOfCharacterInsShxFile(0xA3C1), -1);
  EXPECT_FALSE(ShxFileDataToMem(""));
  EXPECT_FALSE(ShxFileDataToMem(dir.File("none.shx").c_str()));
  EXPECT_EQ(PointsCoordinatesOfString("A", dir.File("short.shx").c_str(), {0, 0}, {}, 1, 0, 0),
            nullptr);
}

TEST(FlatShapes, PointsCoordinatesReadsAtMostCountBytes) {
  // No name, pen up and down, a stroke of 3 up, then 2 right, end.
  const unsigned char shape[] = {0, 2, 1, 8, 0, 3, 8, 2, 0, 0};
  tesmar::g_legacyPoints.Empty();
  EXPECT_EQ(PointsCoordinates(shape, {10, 10}, {10, 10}, 2.0, 0, 0), -1);
  EXPECT_EQ(PointsCoordinates(nullptr, {0, 0}, {0, 0}, 1.0, 0, 10), -1);
  // Six bytes are the name's NUL, 2, 1 and 8, 0, 3, so reading stops right after the first stroke.
  EXPECT_EQ(PointsCoordinates(shape, {10, 10}, {10, 10}, 2.0, 0, 6), 2);  // the first stroke only
  // The return value counts this call's points, while the list keeps growing: 2 + 4 = 6.
  EXPECT_EQ(PointsCoordinates(shape, {10, 10}, {10, 10}, 2.0, 180, int(sizeof shape)), 4);
  ASSERT_EQ(tesmar::g_legacyPoints.GetCount(), 6);
  // 3 units at scale 2 add 6 to y = 10.
  EXPECT_TRUE(Same(tesmar::g_legacyPoints.GetAt(1), CPoint{10, 16}));
  EXPECT_TRUE(Same(tesmar::g_legacyPoints.GetAt(3), CPoint{10, 4}));  // turned about the centre
  EXPECT_TRUE(Same(tesmar::g_legacyPoints.GetAt(5), CPoint{6, 4}));
  tesmar::g_legacyPoints.Empty();
}

}  // namespace
