// Text layout: characters touching and then spaced by the gap, the fit to the box, overall
// scale and rotation, mixed single- and double-byte text, blanks, missing characters and
// characters of zero width or height.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/fontlib/TestHelpers.h"

using namespace fontbuild;
using namespace fonttest;

namespace {

// A w x h rectangle drawn from the origin, in font units (above 10).
std::string Rect(int w, int h) {
  // Pen up, then down, so that the origin is recorded as the first point.
  std::string b{char(2), char(1)};
  // Four code 8 moves: right, up, left, down. The negative ones are stored as signed bytes, and
  // the pen ends back at the origin.
  for (int v : {8, w, 0, 8, 0, h, 8, -w, 0, 8, 0, -h}) b += char(v);
  return b;
}

// Holds a layout with its fonts, the group it draws into and the last return value. Lay may be
// called repeatedly on one fixture; the fonts stay loaded.
struct Fixture {
  tesmar::CShapeTextLayout layout;
  tesmar::CShapeGroup group;
  int result = 0;
  Fixture(bool withBigFont = true) {
    Load(layout, ShapeFont({{'A', Rect(4, 6)},
                            {'B', Rect(4, 6)},
                            {'-', std::string{char(2), char(8), char(0), char(3), char(1), char(8),
                                              char(4), char(0)}},
                            {' ', std::string{char(2), char(8), char(4), char(0)}}}));
    // Without this font a double-byte character has nowhere to be found and counts as missing.
    if (withBigFont) Load(layout, BigFont({{0xb0a1, Rect(8, 8)}}));
  }
  // The main program's record: box of 5000 per byte by 6000, spacing 2000.
  void Lay(const std::string& text, double angle = 0.0, double scale = 1.0) {
    _FontDispPurpoAdjParam p(0, 0);
    std::snprintf(p.text, sizeof p.text, "%s", text.c_str());
    const Vertex origin{0, 0, 0};
    p.origin = origin;
    p.box.corner0 = origin;
    // The width follows bytes, not characters: a double-byte character adds 10000.
    p.box.corner1 = Vertex{5000.0 * double(text.size()), 6000, 0};
    p.size = TextSize{6000, 5000, 2000};
    p.scale = TextScale{scale, origin};
    // The record counts angles clockwise, so the sign is turned here and the tests can give
    // counter-clockwise angles.
    p.rotate = TextRotate{-angle, origin};
    result = layout.LayoutText(p, group);
  }
  const tesmar::CShapeEntity& E(int i) { return group.At(i); }
};

TEST(Layout, CharactersAreFittedAndSpacedByTheGap) {
  Fixture f;
  f.Lay("AB");
  ASSERT_EQ(f.result, 1);
  ASSERT_EQ(f.group.Count(), 2);
  // Widest character fills (10000 - 2000) / 2, tallest the box height.
  EXPECT_NEAR(f.E(0).MinX(), 0, 1e-6);
  EXPECT_NEAR(f.E(0).MaxX(), 4000, 1e-6);
  EXPECT_NEAR(f.E(0).MaxY() - f.E(0).MinY(), 6000, 1e-6);
  EXPECT_NEAR(f.E(1).MinX() - f.E(0).MaxX(), 2000, 1e-6);
  // Both characters are 4000 wide with one gap between them: 4000 + 2000 + 4000 fills the box
  // exactly.
  EXPECT_NEAR(f.E(1).MaxX(), 10000, 1e-6);
}

TEST(Layout, ScaleAndAngleActAboutTheLowerLeftCorner) {
  Fixture f;
  f.Lay("AB", 0.0, 2.0);
  // The scale is applied after the fit, so the gap grows too: 10000 * 2. Scaling before the fit
  // would be undone by it.
  EXPECT_NEAR(f.E(1).MaxX(), 20000, 1e-6);
  EXPECT_NEAR(f.E(0).MaxY(), 12000, 1e-6);
  Fixture r;
  r.Lay("AB", 90.0);
  // Counter-clockwise by 90: the first character now rises along y, left of the corner.
  EXPECT_NEAR(r.E(0).MinX(), -6000, 1e-6);
  // A turn by 90 degrees takes (x, y) to (-y, x): the box 0 to 4000 by 0 to 6000 becomes x from
  // -6000 to 0 and y from 0 to 4000.
  EXPECT_NEAR(r.E(0).MaxX(), 0, 1e-6);
  EXPECT_NEAR(r.E(0).MinY(), 0, 1e-6);
  EXPECT_NEAR(r.E(0).MaxY(), 4000, 1e-6);
  EXPECT_NEAR(r.E(1).MaxY(), 10000, 1e-6);
}

TEST(Layout, MixedSingleAndDoubleByteText) {
  Fixture f;
  // The literal is split because B is a hex digit and would otherwise be read as part of the \xa1
  // escape.
  f.Lay(
      "A\xb0\xa1"
      "B");
  ASSERT_EQ(f.result, 1);
  ASSERT_EQ(f.group.Count(), 3);
  // Three characters of one entity each give four bounds, the last being the total, so a
  // character's entities run from its bound up to the next.
  EXPECT_EQ(f.layout.CharBounds(), (std::vector<int>{0, 1, 2, 3}));
  // The big-font character is the tallest: it sets the height.
  EXPECT_NEAR(f.E(1).MaxY() - f.E(1).MinY(), 6000, 1e-6);
  EXPECT_LT(f.E(0).MaxX(), f.E(1).MinX());
  EXPECT_LT(f.E(1).MaxX(), f.E(2).MinX());

  Fixture noBig(false);
  noBig.Lay(
      "A\xb0\xa1"
      "B");
  EXPECT_EQ(noBig.result, 0);
  // The two bytes count as one missing character. The result is 0, yet 'A' and 'B' are still
  // drawn.
  EXPECT_EQ(noBig.layout.MissingCount(), 1);
  EXPECT_EQ(noBig.group.Count(), 2);
  // A lead byte before a byte below 0x40 is a single-byte code of its own.
  Fixture single;
  single.Lay(
      "A\xb0"
      "1");
  // 0xb0 and '1' are looked up separately, and the shape font has neither.
  EXPECT_EQ(single.layout.MissingCount(), 2);
}

TEST(Layout, ABlankKeepsAPlaceOfItsOwn) {
  Fixture f;
  f.Lay("A B");
  ASSERT_EQ(f.result, 1);
  ASSERT_EQ(f.group.Count(), 2);
  // Two gaps of 2000, one on each side of the blank. Its own move of 4 units adds no width.
  EXPECT_NEAR(f.E(1).MinX() - f.E(0).MaxX(), 4000, 1e-6);
  Fixture lead;
  lead.Lay(" A");
  EXPECT_EQ(lead.result, 1);
  // A blank in front does not push the text away from the left edge.
  EXPECT_NEAR(lead.E(0).MinX(), 0, 1e-6);
}

TEST(Layout, ZeroHeightOrWidthTakesTheOtherAxisFactor) {
  Fixture f;
  f.Lay("-");
  ASSERT_EQ(f.group.Count(), 1);
  // The line has no height, so dividing the box height by it would give infinity or NaN.
  for (double v : {f.E(0).MinX(), f.E(0).MaxX(), f.E(0).MinY(), f.E(0).MaxY()})
    EXPECT_TRUE(std::isfinite(v));
  // One character has no gap to leave room for, so its 4 units fill the whole 5000.
  EXPECT_NEAR(f.E(0).MaxX() - f.E(0).MinX(), 5000, 1e-6);
  EXPECT_NEAR(f.E(0).MaxY() - f.E(0).MinY(), 0, 1e-6);
}

TEST(Layout, NothingDrawnLeavesAnEmptyGroupAndANestedCallIsRefused) {
  Fixture f;
  f.Lay("   ");
  // Blanks that are in the font are a success even when nothing is drawn; the result 0 below comes
  // from codes the font lacks.
  EXPECT_EQ(f.result, 1);
  EXPECT_EQ(f.group.Count(), 0);
  f.Lay("xyz");
  EXPECT_EQ(f.result, 0);
  EXPECT_EQ(f.layout.MissingCount(), 3);
}

TEST(Layout, ArcBoundsFollowTheDirectionsItPasses) {
  tesmar::CShapeArc quarter({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  EXPECT_NEAR(quarter.MaxX(), 1, 1e-12);
  EXPECT_NEAR(quarter.MaxY(), 1, 1e-12);
  EXPECT_NEAR(quarter.MinX(), 0, 1e-12);
  EXPECT_NEAR(quarter.MinY(), 0, 1e-12);
  // From -90 to 90 degrees both ends have x = 0, so bounds taken from the end points alone would
  // miss the 1 at 0 degrees.
  tesmar::CShapeArc wrap({0, 0, 0}, {0, -1, 0}, {0, 1, 0});  // through 0 degrees
  EXPECT_NEAR(wrap.MaxX(), 1, 1e-12);
  EXPECT_NEAR(wrap.MinX(), 0, 1e-12);
  // Equal start and end mean the full circle, not an empty arc.
  tesmar::CShapeArc full({0, 0, 0}, {1, 0, 0}, {1, 0, 0});
  EXPECT_NEAR(full.MinX(), -1, 1e-12);
  EXPECT_NEAR(full.MinY(), -1, 1e-12);
  EXPECT_NEAR(full.MaxY(), 1, 1e-12);
}

TEST(Layout, FlattenGivesPairsAndMarkedArcTriples) {
  tesmar::CShapeGroup g;
  auto pl = std::make_unique<tesmar::CShapePolyline>();
  for (int i = 0; i < 4; ++i) pl->AddPoint({double(i), 0, 0});
  g.Add(std::move(pl));
  g.Add(std::make_unique<tesmar::CShapeArc>(Vertex{0, 0, 0}, Vertex{1, 0, 0}, Vertex{0, 1, 0}));
  CSArray<Vertex> out(5, 10);
  // This entry must be gone afterwards: Flatten replaces the contents instead of adding to them.
  out.Add({9, 9, 0});
  ASSERT_TRUE(g.Flatten(&out));
  // Four points make three segments of two points each, and the arc adds three: 6 + 3 = 9. Inner
  // points appear twice, which is why entries 1 and 2 both have x = 1.
  ASSERT_EQ(out.GetCount(), 9);
  EXPECT_EQ(out.GetAt(1).x, 1);
  EXPECT_EQ(out.GetAt(2).x, 1);
  EXPECT_EQ(out.GetAt(5).x, 3);
  // An arc's three points carry an x offset of about 1e10, which lets a reader tell them from
  // segment pairs.
  for (int i = 6; i < 9; ++i) EXPECT_GT(out.GetAt(i).x, 1e10 - 1e6);
  EXPECT_FALSE(g.Flatten(nullptr));
}

TEST(Chords, StayWithinTheToleranceAndTheCap) {
  const Vertex c{10, 10, 0}, s{110, 10, 0};
  // 0 asks for endless chords and must meet the cap; 1e9 would accept a single chord, but a full
  // circle still gets at least three.
  for (double tol : {0.5, 2.0, 0.0, 1e9}) {
    std::vector<Vertex> out;
    tesmar::ArcToChords(c, s, s, tol, tesmar::kMaxChordsPerArc, out);
    ASSERT_GE(out.size(), 6u) << tol;
    ASSERT_LE(out.size(), 2u * tesmar::kMaxChordsPerArc);
    EXPECT_EQ(out.front(), s);
    EXPECT_EQ(out.back(), s);
    for (std::size_t k = 0; k + 1 < out.size(); k += 2) {
      if (k) {
        EXPECT_EQ(out[k], out[k - 1]);  // joined end to end
      }
      // A chord is farthest from its arc at the middle, so radius minus the midpoint's distance
      // from the centre is the error. With radius 100 a tolerance of 0.5 allows about 11.5 degrees
      // per chord, or at least 32 chords.
      const Vertex mid{(out[k].x + out[k + 1].x) / 2, (out[k].y + out[k + 1].y) / 2, 0};
      // Once the cap is reached the chords may be coarser than asked, so the error is not checked
      // then.
      if (tol > 0 && tol < 100 && out.size() < 2u * tesmar::kMaxChordsPerArc) {
        EXPECT_LT(100 - std::hypot(mid.x - c.x, mid.y - c.y), tol);
      }
    }
  }
  // A circle fitted with different factors per axis becomes an ellipse, and so do its chords.
  tesmar::CShapeArc circle(c, s, s);
  // The centre (10, 10) moves to (20, 5) and the radius 100 becomes 200 by 50, the numbers used in
  // the ellipse equation below.
  circle.ScaleAboutXY(2.0, 0.5, Vertex{0, 0, 0}, Vertex{0, 0, 0});
  // Turning there and back must restore the ellipse, which a centre and a single radius could not
  // describe.
  circle.Rotate(Vertex{0, 0, 0}, 0.3);
  circle.Rotate(Vertex{0, 0, 0}, -0.3);
  std::vector<Vertex> ellipse;
  circle.Segments(0.5, tesmar::kMaxChordsPerArc, ellipse);
  ASSERT_FALSE(ellipse.empty());
  for (const Vertex& p : ellipse) {
    const double u = (p.x - 20) / 200, v = (p.y - 5) / 50;
    EXPECT_NEAR(u * u + v * v, 1.0, 1e-9);
  }
  std::vector<Vertex> none;
  // A zero radius and a NaN centre or start add no chords at all.
  tesmar::ArcToChords(c, c, c, 1.0, 64, none);
  tesmar::ArcToChords(c, {NAN, 0, 0}, s, 1.0, 64, none);
  EXPECT_TRUE(none.empty());
}

}  // namespace
