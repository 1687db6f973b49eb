// The importer's texts and rules on small hand-written drawings: converter outputs, line ends,
// group pairing, INSERT placement, the failures that must not open as an empty job, bad values,
// the output bound and the locale.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "model/dxf/DxfGroupReader.h"
#include "model/dxf/DxfHpglOut.h"
#include "tests/dxf/DxfTestSupport.h"

namespace {

// Changes nothing; it lets the line end test name all three forms in the same way.
std::string Lf(std::string s) { return s; }
// Expects text with bare LF, since a CR is put before each LF whatever stands there already.
std::string Crlf(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}
std::string Cr(std::string s) {
  std::replace(s.begin(), s.end(), '\n', '\r');
  return s;
}

// A line from (1,2) to (3,4). At 40 plotter units per drawing unit it becomes PU40,80 and
// PD120,160, the text that many tests here look for.
const char* const kLine12 = "0\nLINE\n8\n0\n10\n1\n20\n2\n30\n0\n11\n3\n21\n4\n31\n0\n";

struct TextCase {
  const char* name;
  const char* version;
  const char* entities;
  const char* hpgl;  // between "IN;PA;" and "PG;"
};

// The version chooses the walk: AC1009 takes walk A, which draws POINT but not LWPOLYLINE, and
// AC1015 takes walk B, which does the reverse. The expected strings are exact, down to where a
// semicolon stands or does not. Only the lowest bit of group 70 closes a polyline: 1, 9 (8 + 1)
// and 129 (128 + 1) all return to the first point, and a vertex's own 70 has no say.
TEST(DxfConverters, WriteTheProgramsTexts) {
  const TextCase cases[] = {
      {"line", "AC1015", kLine12, "SP1;PU40.000000,80.000000;PD120.000000,160.000000;"},
      {"line walk A", "AC1009", kLine12, "SP1;PU40.000000,80.000000;PD120.000000,160.000000;"},
      {"point walk A", "AC1009", "0\nPOINT\n8\n0\n10\n1\n20\n1\n30\n0\n",
       "PU40.000000,40.000000;PD40.000000,40.000000;"},
      {"lwpolyline closed", "AC1015",
       "0\nLWPOLYLINE\n90\n3\n70\n1\n10\n0\n20\n0\n10\n1\n20\n0\n10\n1\n20\n1\n",
       "SP1;PU0.000000,0.000000;PD40.000000,0.000000PD40.000000,40.000000;PD0.000000,0.000000;"},
      {"lwpolyline closed 129", "AC1015",
       "0\nLWPOLYLINE\n90\n3\n70\n129\n10\n0\n20\n0\n10\n1\n20\n0\n10\n1\n20\n1\n",
       "SP1;PU0.000000,0.000000;PD40.000000,0.000000PD40.000000,40.000000;PD0.000000,0.000000;"},
      {"lwpolyline closed 9", "AC1015",
       "0\nLWPOLYLINE\n90\n3\n70\n9\n10\n0\n20\n0\n10\n1\n20\n0\n10\n1\n20\n1\n",
       "SP1;PU0.000000,0.000000;PD40.000000,0.000000PD40.000000,40.000000;PD0.000000,0.000000;"},
      {"lwpolyline open, bulge drawn as chord", "AC1015",
       "0\nLWPOLYLINE\n90\n3\n70\n0\n10\n0\n20\n0\n42\n1\n10\n1\n20\n0\n10\n1\n20\n1\n",
       "SP1;PU0.000000,0.000000;PD40.000000,0.000000PD40.000000,40.000000;"},
      {"lwpolyline count 0", "AC1015", "0\nLWPOLYLINE\n90\n0\n70\n0\n", ";"},
      {"lwpolyline count above vertices stops at the next entity", "AC1015",
       "0\nLWPOLYLINE\n90\n5\n70\n0\n10\n0\n20\n0\n10\n1\n20\n0\n" "0\nTEXT\n10\n7\n20\n7\n",
       "SP1;PU0.000000,0.000000;PD40.000000,0.000000;"},
      {"polyline closed by its own 70, not the vertex's", "AC1009",
       "0\nPOLYLINE\n66\n1\n70\n1\n0\nVERTEX\n10\n0\n20\n0\n70\n0\n0\nVERTEX\n10\n1\n20\n0\n70\n0\n"
       "0\nVERTEX\n10\n1\n20\n1\n70\n0\n0\nSEQEND\n",
       "SP1;PU0.000000,0.000000;PD40.000000,0.000000,40.000000,40.000000,0.000000,0.000000;"},
      {"polyline open although a vertex says 1", "AC1015",
       "0\nPOLYLINE\n66\n1\n70\n0\n0\nVERTEX\n10\n0\n20\n0\n0\nVERTEX\n10\n1\n20\n0\n"
       "0\nVERTEX\n10\n1\n20\n1\n70\n1\n0\nSEQEND\n",
       "SP1;PU0.000000,0.000000;PD40.000000,0.000000,40.000000,40.000000;"},
      {"polyline closed 129", "AC1009",
       "0\nPOLYLINE\n70\n129\n0\nVERTEX\n10\n0\n20\n0\n0\nVERTEX\n10\n1\n20\n0\n0\nSEQEND\n",
       "SP1;PU0.000000,0.000000;PD40.000000,0.000000,0.000000,0.000000;"},
      {"polyline without vertices", "AC1009", "0\nPOLYLINE\n70\n0\n0\nSEQEND\n", ";"},
      {"arc shorter than a step", "AC1015",
       "0\nARC\n10\n0\n20\n0\n40\n1\n50\n0\n51\n0\n",
       "SP1;PU40.000000,0.000000;PD40.000000,0.000000;"},
      {"point not drawn by walk B", "AC1015", "0\nPOINT\n10\n1\n20\n1\n", ""},
      {"lwpolyline not drawn by walk A", "AC1009", "0\nLWPOLYLINE\n90\n1\n10\n1\n20\n1\n", ""},
      {"text, hatch and dimension draw nothing", "AC1015",
       "0\nTEXT\n10\n1\n20\n1\n1\nabc\n0\nHATCH\n2\nSOLID\n0\nDIMENSION\n10\n0\n20\n0\n", ""},
      {"an entity kind in a value starts nothing", "AC1015",
       "0\nLINE\n8\nCIRCLE\n10\n1\n20\n2\n11\n3\n21\n4\n0\nTEXT\n1\nINSERT\n8\nLINE\n2\nB\n",
       "SP1;PU40.000000,80.000000;PD120.000000,160.000000;"},
      {"layer value writes the pen", "AC1015", "0\nLAYER\n2\nCUT\n", "SP1;"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each drawing needs something drawn to open; a trailing line is split off again.
    const Converted out = Convert(Drawing(c.version, std::string(c.entities) + kLine12));
    ASSERT_TRUE(out.result.ok()) << out.result.reason;
    std::string body = Body(out.hpgl);
    const std::string tail = "SP1;PU40.000000,80.000000;PD120.000000,160.000000;";
    // Checked before the erase, because a body shorter than the tail would make the unsigned
    // subtraction wrap round.
    ASSERT_TRUE(body.ends_with(tail));
    body.erase(body.size() - tail.size());
    // What is left belongs to the tested entity alone. An empty string means it wrote nothing at
    // all, while ";" is what a polyline without vertices leaves behind.
    EXPECT_EQ(body, c.hpgl);
  }
}

TEST(DxfConverters, ArcsAndCirclesSampleByRadius) {
  struct Case {
    const char* name;
    const char* entity;
    // Counts every point of the polyline, the pen-up start included. For the arc from 740 to 10
    // degrees the start is brought down to 20 and the end up to 370: 70 steps of 5 degrees are 71
    // samples, and the end makes 72.
    std::size_t points;
  } cases[] = {
      {"circle radius 1: 72 segments", "0\nCIRCLE\n10\n5\n20\n5\n40\n1\n", 73},
      {"circle radius 2: 72 segments", "0\nCIRCLE\n10\n5\n20\n5\n40\n2\n", 73},
      {"circle radius 2.5: 108 segments", "0\nCIRCLE\n10\n5\n20\n5\n40\n2.5\n", 109},
      {"circle radius 3: 108 segments", "0\nCIRCLE\n10\n5\n20\n5\n40\n3\n", 109},
      {"circle radius 10: 360 segments", "0\nCIRCLE\n10\n5\n20\n5\n40\n10\n", 361},
      {"circle radius 0", "0\nCIRCLE\n10\n5\n20\n5\n40\n0\n", 73},
      {"arc 0..90, radius 1: 18 steps and the end", "0\nARC\n10\n0\n20\n0\n40\n1\n50\n0\n51\n90\n", 20},
      {"arc 350..10 through 0", "0\nARC\n10\n0\n20\n0\n40\n1\n50\n350\n51\n10\n", 6},
      {"arc start two turns above its end", "0\nARC\n10\n0\n20\n0\n40\n1\n50\n740\n51\n10\n", 72},
      {"arc of exactly one turn", "0\nARC\n10\n0\n20\n0\n40\n1\n50\n0\n51\n360\n", 74},
      {"arc of two turns: one full circle", "0\nARC\n10\n0\n20\n0\n40\n1\n50\n0\n51\n720\n", 74},
      {"arc of three turns: one full circle", "0\nARC\n10\n0\n20\n0\n40\n1\n50\n0\n51\n1080\n", 74},
      {"arc of three turns and a half degree", "0\nARC\n10\n0\n20\n0\n40\n1\n50\n0\n51\n1080.5\n", 74},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Converted out = Convert(Drawing("AC1015", c.entity));
    ASSERT_TRUE(out.result.ok()) << out.result.reason;
    const std::vector<Polyline> lines = Polylines(out.hpgl);
    // One polyline only: the pen must not lift between the samples of a curve.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].size(), c.points);
  }
  // A circle closes exactly on its start point, and its first items have the program's form.
  const Converted circle = Convert(Drawing("AC1015", "0\nCIRCLE\n10\n1\n20\n1\n40\n1\n"));
  // Centre (1,1) and radius 1 put the start, at angle 0, on (2,1), which is 80,40 in plotter
  // units. Comparing the text shows that the last point is the same to the final digit.
  EXPECT_TRUE(Body(circle.hpgl).starts_with("SP1;PU80.000000,40.000000;PD"));
  EXPECT_TRUE(Body(circle.hpgl).ends_with(",80.000000,40.000000;"));
  // The arc through 0 starts at 350 degrees and ends at 10.
  const Polyline arc =
      Polylines(Convert(Drawing("AC1015", "0\nARC\n10\n0\n20\n0\n40\n1\n50\n350\n51\n10\n")).hpgl)[0];
  // 350 degrees lies 10 degrees below the x axis, so the arc starts at y = -6.946 and ends at
  // +6.946. Had the angles been swapped to run the long way, the signs would be reversed.
  EXPECT_NEAR(arc.front().y, -40 * std::sin(10 * M_PI / 180), 1e-3);
  EXPECT_NEAR(arc.back().y, 40 * std::sin(10 * M_PI / 180), 1e-3);
  // More than a turn draws the full circle once, from its start back to its start.
  const Polyline turns =
      Polylines(Convert(Drawing("AC1015", "0\nARC\n10\n0\n20\n0\n40\n1\n50\n30\n51\n1080.5\n")).hpgl)[0];
  // From 30 to 390 degrees is exactly one turn, the form to which the sweep of 1050.5 degrees
  // above must be cut down.
  const Polyline once =
      Polylines(Convert(Drawing("AC1015", "0\nARC\n10\n0\n20\n0\n40\n1\n50\n30\n51\n390\n")).hpgl)[0];
  // Stops the test on a difference in length, since the loop uses one index for both.
  ASSERT_EQ(turns.size(), once.size());
  for (std::size_t k = 0; k < turns.size(); ++k) {
    EXPECT_NEAR(turns[k].x, once[k].x, 1e-3) << k;
    EXPECT_NEAR(turns[k].y, once[k].y, 1e-3) << k;
  }
  EXPECT_NEAR(turns.back().x, turns.front().x, 1e-3);
  EXPECT_NEAR(turns.back().y, turns.front().y, 1e-3);
}

TEST(DxfConverters, EllipsesAreExact) {
  // A full ellipse keeps 361 points and closes on its start.
  Polyline full = Polylines(Convert(Drawing("AC1015",
      "0\nELLIPSE\n10\n0\n20\n0\n11\n2\n21\n0\n40\n0.5\n41\n0\n42\n6.283185307179586\n")).hpgl)[0];
  // One point for each whole degree from 0 to 360, both ends included. Groups 41 and 42 hold the
  // ends in radians, here 0 and two pi.
  ASSERT_EQ(full.size(), 361u);
  EXPECT_NEAR(full.back().x, full.front().x, 1e-6);
  EXPECT_NEAR(full.back().y, full.front().y, 1e-6);
  // Major axis along negative y: rotated by 270 degrees, so parameter 0 lies below the centre.
  Polyline down = Polylines(Convert(Drawing("AC1015",
      "0\nELLIPSE\n10\n1\n20\n1\n11\n0\n21\n-2\n40\n0.5\n41\n0\n42\n1.5707963267948966\n")).hpgl)[0];
  // The centre (1,1) plus the major axis (0,-2) is (1,-1), hence 40,-40. The ratio 0.5 makes the
  // minor half axis 1 long, and a quarter turn on from the major axis it points to positive x:
  // (2,1), hence 80,40.
  EXPECT_NEAR(down.front().x, 40, 1e-6);
  EXPECT_NEAR(down.front().y, -40, 1e-6);
  EXPECT_NEAR(down.back().x, 80, 1e-6);  // parameter 90 degrees: the minor axis, to the right
  EXPECT_NEAR(down.back().y, 40, 1e-6);
  // An arc whose end lies below its start runs through 0: 270 to 450 degrees, exact ends.
  Polyline wrap = Polylines(Convert(Drawing("AC1015",
      "0\nELLIPSE\n10\n0\n20\n0\n11\n1\n21\n0\n40\n1\n41\n4.71238898038469\n42\n1.5707963267948966\n"))
      .hpgl)[0];
  // The end is raised by a full turn to 450 degrees, which leaves 180 one-degree steps and 181
  // points.
  EXPECT_EQ(wrap.size(), 181u);
  EXPECT_NEAR(wrap.front().y, -40, 1e-6);
  EXPECT_NEAR(wrap.back().y, 40, 1e-6);
  double maxX = 0;
  for (const Pt& p : wrap) maxX = std::max(maxX, p.x);
  // The arc reaches x = 40 only by passing through 0 degrees. The other half of the circle has the
  // same end points but never gets to a positive x.
  EXPECT_NEAR(maxX, 40, 1e-6);
  // A start between whole degrees: the first and last points are the exact ends.
  Polyline part = Polylines(Convert(Drawing("AC1015",
      "0\nELLIPSE\n10\n0\n20\n0\n11\n10\n21\n0\n40\n0.5\n41\n0.3\n42\n1.234\n")).hpgl)[0];
  // The half axes are 10 and 5 drawing units, so 400 and 200 in plotter units. Rounding 0.3 or
  // 1.234 radians to whole degrees would miss the tolerance by far.
  EXPECT_NEAR(part.front().x, 400 * std::cos(0.3), 1e-6);
  EXPECT_NEAR(part.back().y, 200 * std::sin(1.234), 1e-6);
}

TEST(DxfLineEnds, LfCrLfAndCrReadAlike) {
  const std::string dxf = Drawing("AC1015", std::string(kLine12) + "0\nCIRCLE\n10\n1\n20\n1\n40\n1\n");
  const Converted lf = Convert(Lf(dxf));
  // Without this check three failed conversions would compare equal as empty texts.
  ASSERT_TRUE(lf.result.ok()) << lf.result.reason;
  EXPECT_EQ(Convert(Crlf(dxf)).hpgl, lf.hpgl);
  EXPECT_EQ(Convert(Cr(dxf)).hpgl, lf.hpgl);
  // Blanks are removed: padded codes, a version with a blank inside.
  std::string padded = Drawing("AC 1015", "  0\nLINE\n 10\n1\n 20\n2\n 11\n3\n 21\n4\n");
  const Converted p = Convert(Crlf(padded));
  ASSERT_TRUE(p.result.ok()) << p.result.reason;
  EXPECT_EQ(Body(p.hpgl), "SP1;PU40.000000,80.000000;PD120.000000,160.000000;");
}

// The order of the steps is base point, scale, rotation, then insertion point. In the first case
// the end (2,1) less the base (1,1) is (1,0), scaled by 2 it is (2,0), turned by 90 degrees (0,2),
// and moved by (10,10) it is (10,12), written as 400,480.
TEST(DxfInsert, PlacesBlocksByScaleRotationAndBasePoint) {
  struct Case {
    const char* name;
    // Blocks may refer to blocks defined further down, and a repeated name keeps its first
    // definition. A reference back to a block that is already being expanded adds nothing, which
    // is what ends the cyclic cases.
    const char* blocks;
    // Nested inserts are worked out from the inside. With an inner scale of 2 by 1 the point (1,1)
    // becomes (2,1), and the outer turn of 90 degrees makes it (-1,2), written as -40,80. Turning
    // before scaling would give (-2,1) instead.
    const char* entities;
    // Drawing through an insert writes no SP1; and puts no semicolon between PU and PD, unlike the
    // same LINE drawn directly in the last case.
    const char* hpgl;
  } cases[] = {
      {"scale 41/42, rotation 50 and base point",
       "0\nBLOCK\n2\nB\n70\n0\n10\n1\n20\n1\n0\nLINE\n10\n1\n20\n1\n11\n2\n21\n1\n0\nENDBLK\n",
       "0\nINSERT\n2\nB\n10\n10\n20\n10\n30\n0\n41\n2\n42\n3\n50\n90\n",
       "PU400.000000,400.000000PD400.000000,480.000000;"},
      {"no scale given",
       "0\nBLOCK\n2\nB\n10\n0\n20\n0\n0\nLINE\n10\n0\n20\n0\n11\n1\n21\n1\n0\nENDBLK\n",
       "0\nINSERT\n2\nB\n10\n1\n20\n2\n",
       "PU40.000000,80.000000PD80.000000,120.000000;"},
      {"nested: rotation after a scale that differs in x and y",
       "0\nBLOCK\n2\nI\n10\n0\n20\n0\n0\nLINE\n10\n0\n20\n0\n11\n1\n21\n1\n0\nENDBLK\n"
       "0\nBLOCK\n2\nO\n10\n0\n20\n0\n0\nINSERT\n2\nI\n10\n0\n20\n0\n41\n2\n42\n1\n0\nENDBLK\n",
       "0\nINSERT\n2\nO\n10\n0\n20\n0\n50\n90\n",
       "PU0.000000,0.000000PD-40.000000,80.000000;"},
      {"nested insert with its own base point, inner defined later",
       "0\nBLOCK\n2\nO\n10\n0\n20\n0\n0\nINSERT\n2\nI\n10\n5\n20\n0\n0\nENDBLK\n"
       "0\nBLOCK\n2\nI\n10\n1\n20\n0\n0\nPOLYLINE\n70\n1\n0\nVERTEX\n10\n1\n20\n0\n0\nVERTEX\n10\n2\n20\n0\n"
       "0\nSEQEND\n0\nENDBLK\n",
       "0\nINSERT\n2\nO\n10\n1\n20\n1\n41\n2\n42\n2\n",
       "PU440.000000,40.000000PD520.000000,40.000000,440.000000,40.000000;"},
      {"first definition of a name wins",
       "0\nBLOCK\n2\nB\n0\nLINE\n10\n0\n20\n0\n11\n1\n21\n0\n0\nENDBLK\n"
       "0\nBLOCK\n2\nB\n0\nLINE\n10\n0\n20\n0\n11\n0\n21\n1\n0\nENDBLK\n",
       "0\nINSERT\n2\nB\n10\n0\n20\n0\n",
       "PU0.000000,0.000000PD40.000000,0.000000;"},
      {"a block that inserts itself is drawn once",
       "0\nBLOCK\n2\nA\n0\nLINE\n10\n0\n20\n0\n11\n1\n21\n0\n0\nINSERT\n2\nA\n10\n1\n20\n0\n0\nENDBLK\n",
       "0\nINSERT\n2\nA\n10\n0\n20\n0\n",
       "PU0.000000,0.000000PD40.000000,0.000000;"},
      {"blocks that insert each other end",
       "0\nBLOCK\n2\nA\n0\nLINE\n10\n0\n20\n0\n11\n1\n21\n0\n0\nINSERT\n2\nB\n10\n0\n20\n1\n0\nENDBLK\n"
       "0\nBLOCK\n2\nB\n0\nINSERT\n2\nA\n10\n0\n20\n1\n0\nENDBLK\n",
       "0\nINSERT\n2\nA\n10\n0\n20\n0\n",
       "PU0.000000,0.000000PD40.000000,0.000000;"},
      {"an insert of an unknown block writes nothing", "",
       "0\nINSERT\n2\nNONE\n10\n0\n20\n0\n0\nLINE\n10\n0\n20\n0\n11\n1\n21\n0\n",
       "SP1;PU0.000000,0.000000;PD40.000000,0.000000;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Converted out = Convert(Drawing("AC1015", c.entities, c.blocks));
    ASSERT_TRUE(out.result.ok()) << out.result.reason;
    EXPECT_EQ(Body(out.hpgl), c.hpgl);
  }
}

// Ten inserts of the named block, in a block of the given name.
std::string TenInserts(const std::string& name, const std::string& inner) {
  std::string s = "0\nBLOCK\n2\n" + name + "\n";
  // The copies stand at x = 0 to 9. Each block that wraps another in this way multiplies the work
  // by ten, so a few short definitions describe a huge drawing.
  for (int i = 0; i < 10; ++i) s += "0\nINSERT\n2\n" + inner + "\n10\n" + std::to_string(i) + "\n20\n0\n";
  return s + "0\nENDBLK\n";
}

TEST(DxfInsert, RunawayExpansionStopsAsTooLarge) {
  RecordingSink sink;
  // Empty blocks inserted ten times per level, seven levels deep: 10^7 expansions.
  std::string blocks = "0\nBLOCK\n2\nE0\n0\nENDBLK\n";
  for (int level = 1; level <= 7; ++level)
    blocks += TenInserts("E" + std::to_string(level), "E" + std::to_string(level - 1));
  // The line gives the drawing something to show, so the refusal can come only from the number of
  // expansions and not from an empty result.
  const Converted empty = Convert(Drawing("AC1015", std::string(kLine12) + "0\nINSERT\n2\nE7\n10\n0\n20\n0\n", blocks));
  EXPECT_EQ(empty.result.status, DxfStatus::TooLarge);
  // A line a thousand times over does not fit a small buffer; the bound holds inside the recursion.
  std::string lines = "0\nBLOCK\n2\nL0\n0\nLINE\n10\n0\n20\n0\n11\n1\n21\n1\n0\nENDBLK\n";
  for (int level = 1; level <= 3; ++level)
    lines += TenInserts("L" + std::to_string(level), "L" + std::to_string(level - 1));
  // Each copy of the line takes at least 41 characters, so a thousand of them need more than twice
  // the 20000 bytes given.
  const Converted big = Convert(Drawing("AC1015", "0\nINSERT\n2\nL3\n10\n0\n20\n0\n", lines), 20000);
  EXPECT_EQ(big.result.status, DxfStatus::TooLarge);
  EXPECT_TRUE(big.guardIntact);
  // References to a missing block, visited ten thousand times over, are bounded work too.
  std::string missing = "0\nBLOCK\n2\nU\n";
  for (int i = 0; i < 5000; ++i) missing += "0\nINSERT\n2\nNOSUCH\n10\n0\n20\n0\n";
  missing += "0\nENDBLK\n" + std::string(TenInserts("V1", "U")) + TenInserts("V2", "V1") +
             TenInserts("V3", "V2") + TenInserts("V4", "V3");
  // V4 reaches U ten thousand times and U holds 5000 references, which makes 50 million lookups
  // without a single character of output. Counting only drawn entities or written bytes would
  // never stop this.
  const Converted refs = Convert(Drawing("AC1015", std::string(kLine12) + "0\nINSERT\n2\nV4\n10\n0\n20\n0\n", missing));
  EXPECT_EQ(refs.result.status, DxfStatus::TooLarge);
  // One message for each conversion: the recursion has to unwind without every level reporting the
  // failure again.
  EXPECT_EQ(sink.shown, (std::vector<std::pair<int, int>>{{8, 1}, {8, 1}, {8, 1}}));
}

// Blocks D0 (one line) .. Dn, each inserting the one below it.
std::string NestedBlocks(int levels) {
  // The single line sits at the very bottom, so it appears in the output only if the whole chain
  // above it was followed.
  std::string s = "0\nBLOCK\n2\nD0\n0\nLINE\n10\n0\n20\n0\n11\n1\n21\n0\n0\nENDBLK\n";
  for (int level = 1; level <= levels; ++level)
    s += "0\nBLOCK\n2\nD" + std::to_string(level) + "\n0\nINSERT\n2\nD" + std::to_string(level - 1) +
         "\n10\n0\n20\n0\n0\nENDBLK\n";
  return s;
}

TEST(DxfInsert, NestingBeyondSixtyFourLevelsIsRefusedAsTooLarge) {
  RecordingSink sink;
  // One set of 70 levels serves all the cases; the block that the drawing inserts decides how deep
  // the chain goes.
  const std::string blocks = NestedBlocks(70);
  // The line 64 inserts down is still drawn.
  const Converted deepest = Convert(Drawing("AC1015", "0\nINSERT\n2\nD64\n10\n0\n20\n0\n", blocks));
  ASSERT_TRUE(deepest.result.ok()) << deepest.result.reason;
  // The inserts all stand at the origin without scale or rotation, so the line arrives unchanged
  // after 64 nested inserts.
  EXPECT_EQ(Body(deepest.hpgl), "PU0.000000,0.000000PD40.000000,0.000000;");
  EXPECT_TRUE(sink.shown.empty());
  // One level more would lose it: the drawing is too large, whether or not something else is drawn.
  for (const std::string& entities : {std::string("0\nINSERT\n2\nD65\n10\n0\n20\n0\n"),
                                      std::string(kLine12) + "0\nINSERT\n2\nD70\n10\n0\n20\n0\n"}) {
    // With the line in front there is already valid output when the depth is exceeded. It must
    // still be refused, or the job would open with a part missing and nothing to show it.
    const Converted deeper = Convert(Drawing("AC1015", entities, blocks));
    EXPECT_EQ(deeper.result.status, DxfStatus::TooLarge) << deeper.result.reason;
  }
  EXPECT_EQ(sink.shown, (std::vector<std::pair<int, int>>{{8, 1}, {8, 1}}));
}

// A NUL is a byte like any other: it neither ends the text nor makes it empty.
TEST(DxfText, NulBytesAreBytesOfTheirValues) {
  using namespace std::string_literals;
  struct Case {
    const char* name;
    // A std::string, filled from literals with the s suffix, because a plain character pointer
    // would end at the first NUL and the case would test nothing.
    std::string dxf;
  } cases[] = {
      {"NUL inside a comment", Drawing("AC1015", "999\nnote\0here\n"s + kLine12)},
      {"NUL inside a layer name", Drawing("AC1015", "0\nLINE\n8\nA\0B\n10\n1\n20\n2\n11\n3\n21\n4\n"s)},
      {"NUL as the first byte", "\0"s + Drawing("AC1015", kLine12)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingSink sink;
    const Converted out = Convert(c.dxf);
    ASSERT_TRUE(out.result.ok()) << out.result.reason;
    // The line must come out whole whichever value holds the NUL, so neither the comment, the
    // layer name nor the first group code throws the pairing of codes and values out of step.
    EXPECT_TRUE(Body(out.hpgl).ends_with("SP1;PU40.000000,80.000000;PD120.000000,160.000000;")) << out.hpgl;
    EXPECT_TRUE(sink.shown.empty());
  }
}

// Every failure of this kind gives length 0, a reason in words and the one message (8,0). Drawings
// that are too large are told apart by (8,1).
TEST(DxfFailures, NoDrawingFailsWithOneMessage) {
  struct Case {
    const char* name;
    // The binary case passes its length of 24 explicitly, because the signature contains NUL bytes
    // that would otherwise end the string early.
    std::string dxf;
    DxfStatus status;
  } cases[] = {
      {"empty text", "", DxfStatus::Empty},
      {"binary DXF", std::string("AutoCAD Binary DXF\r\n\x1a\0\x00\x00", 24) + "SECTION", DxfStatus::Binary},
      {"unknown version", Drawing("AC9999", kLine12), DxfStatus::UnknownVersion},
      {"no version at all", "0\nSECTION\n2\nENTITIES\n0\nLINE\n0\nEOF\n", DxfStatus::UnknownVersion},
      {"no BLOCKS section",
       "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nEOF\n",
       DxfStatus::MissingSection},
      {"no ENTITIES section",
       "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n0\nENDSEC\n0\nEOF\n",
       DxfStatus::MissingSection},
      {"no entities", Drawing("AC1015", ""), DxfStatus::NoDrawing},
      {"only texts", Drawing("AC1009", "0\nTEXT\n10\n1\n20\n1\n1\nLINE\n"), DxfStatus::NoDrawing},
      {"only an unknown insert", Drawing("AC1015", "0\nINSERT\n2\nX\n10\n0\n20\n0\n"), DxfStatus::NoDrawing},
      {"ends before EOF", Drawing("AC1015", kLine12).substr(0, Drawing("AC1015", kLine12).size() - 7),
       DxfStatus::Truncated},
      {"ends inside the BLOCKS section", Drawing("AC1015", kLine12).substr(0, 70), DxfStatus::Truncated},
      {"ends inside a block",
       Drawing("AC1015", kLine12, "0\nBLOCK\n2\nB\n0\nLINE\n10\n1\n20\n1\n0\nENDBLK\n").substr(0, 100),
       DxfStatus::Truncated},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new recorder for each drawing, so that exactly one message can be demanded from each.
    RecordingSink sink;
    const Converted out = Convert(c.dxf);
    EXPECT_FALSE(out.result.ok());
    EXPECT_EQ(out.result.status, c.status) << out.result.reason;
    EXPECT_FALSE(out.result.reason.empty());
    EXPECT_EQ(out.result.length, 0);
    EXPECT_EQ(sink.shown, (std::vector<std::pair<int, int>>{{8, 0}}));
  }
}

// Each bad entity stands before a good line, and the body must equal the line's text exactly. A
// skipped entity therefore leaves no pen command, no move and no first vertex behind, even when
// only its second vertex is out of range, as in the LWPOLYLINE case. The circle at 53687091 has a
// centre that still fits, at 2147483640 plotter units, but its radius adds 40 and passes
// 2147483647.
TEST(DxfFailures, BadValuesSkipTheirEntityOnly) {
  const char* const bad[] = {
      "0\nCIRCLE\n10\n0\n20\n0\n40\n1e30\n",
      "0\nCIRCLE\n10\n0\n20\n0\n40\nnan\n",
      "0\nCIRCLE\n10\n0\n20\n0\n40\n1e400\n",
      "0\nARC\n10\n0\n20\n0\n40\n1\n50\ninf\n51\n0\n",
      "0\nLINE\n10\n1e30\n20\n0\n11\n0\n21\n0\n",
      "0\nLINE\n10\n0\n20\n-inf\n11\n0\n21\n0\n",
      "0\nCIRCLE\n10\n53687091\n20\n0\n40\n1\n",  // the circle crosses the 32-bit range
      "0\nELLIPSE\n10\n0\n20\n0\n11\n1e300\n21\n0\n40\n0.5\n41\n0\n42\n1\n",
      "0\nELLIPSE\n10\n0\n20\n0\n11\n1\n21\n0\n40\nnan\n41\n0\n42\n1\n",
      "0\nLWPOLYLINE\n90\n2\n10\n0\n20\n0\n10\n1e20\n20\n0\n",
      "0\nINSERT\n2\nB\n10\n0\n20\n0\n41\n1e30\n42\n1\n",
      "0\nINSERT\n2\nB\n10\n0\n20\n0\n41\nnan\n42\n1\n",
  };
  // Needed by the INSERT cases: if B did not exist they would write nothing because of the unknown
  // name, and the bad scale would go untested.
  const std::string blocks = "0\nBLOCK\n2\nB\n0\nLINE\n10\n0\n20\n0\n11\n1\n21\n1\n0\nENDBLK\n";
  for (const char* entity : bad) {
    SCOPED_TRACE(entity);
    const Converted out = Convert(Drawing("AC1015", std::string(entity) + kLine12, blocks));
    ASSERT_TRUE(out.result.ok()) << out.result.reason;
    EXPECT_EQ(Body(out.hpgl), "SP1;PU40.000000,80.000000;PD120.000000,160.000000;");
  }
}

TEST(DxfOutputBound, NeverWritesPastTheBuffer) {
  std::string entities;
  // Fifty circles of 109 points each, so that a buffer of half the length is exhausted in the
  // middle of the drawing.
  for (int i = 0; i < 50; ++i) entities += "0\nCIRCLE\n10\n" + std::to_string(i) + "\n20\n0.5\n40\n3\n";
  const std::string dxf = Drawing("AC1015", entities);
  const Converted full = Convert(dxf);
  ASSERT_TRUE(full.result.ok());
  // Length without the final NUL, which is why the exact fit below asks for one byte more.
  const std::size_t length = full.hpgl.size();
  // The text and its final NUL fit exactly; one byte less refuses with (8,1).
  const Converted exact = Convert(dxf, length + 1);
  EXPECT_TRUE(exact.result.ok());
  EXPECT_EQ(exact.hpgl, full.hpgl);
  EXPECT_TRUE(exact.guardIntact);
  RecordingSink sink;
  // The first size lacks only the byte for the NUL, the second ends among the circles, and 5 and 1
  // cannot even hold the opening "IN;PA;".
  for (std::size_t capacity : {length, length / 2, std::size_t{5}, std::size_t{1}}) {
    SCOPED_TRACE(capacity);
    const Converted cut = Convert(dxf, capacity);
    EXPECT_EQ(cut.result.status, DxfStatus::TooLarge);
    // The guard shows that the refusal came before a write past the end and not after it.
    EXPECT_TRUE(cut.guardIntact);
  }
  EXPECT_EQ(sink.shown.size(), 4u);
  EXPECT_EQ(sink.shown.front(), (std::pair<int, int>{8, 1}));
  // A radius that would need far more points than the buffer holds stops before sampling them.
  const Converted huge = Convert(Drawing("AC1015", "0\nCIRCLE\n10\n0\n20\n0\n40\n50000000\n"));
  EXPECT_EQ(huge.result.status, DxfStatus::TooLarge);
}

TEST(DxfNumbers, ValuesReadLikeAtofAndAtoi) {
  // Reading stops at the first character that does not fit, so "1.5abc" gives 1.5 and "abc" gives
  // 0. A value too small for a double becomes 0.
  const struct {
    const char* text;
    double value;
  } reals[] = {{"1.5", 1.5}, {"+2", 2}, {"-3e2", -300}, {"\t4", 4}, {".25", 0.25}, {"1.5abc", 1.5},
               {"abc", 0}, {"", 0}, {"1e-400", 0}};
  for (const auto& c : reals) EXPECT_EQ(DxfAtof(c.text), c.value) << c.text;
  // A value too large becomes NaN instead of infinity or 0. The circle with radius 1e400 in the
  // bad value test relies on this to be skipped instead of being drawn with radius 0.
  EXPECT_TRUE(std::isnan(DxfAtof("1e400")));
  // Integers stop at the decimal point, so "1.9" gives 1, and a number beyond the range of int
  // gives 0 instead of a wrapped value.
  const struct {
    const char* text;
    int value;
  } ints[] = {{"129", 129}, {"+7", 7}, {"-4", -4}, {"1.9", 1}, {"x", 0}, {"99999999999", 0}};
  for (const auto& c : ints) EXPECT_EQ(DxfAtoi(c.text), c.value) << c.text;
}

TEST(DxfNumbers, FixedFormatMatchesPrintf) {
  // Reference: the C library's "%f" in the C locale, on values of every size in the plotter
  // range, exact ties (k / 128 has a 5 in its seventh decimal), and values just beside them.
  std::vector<double> values = {0.0, -0.0, 1e-9, -1e-9, 0.0000005, 0.0000015, 2147483647.0,
                                -2147483648.0, 1099511627775.75, 123456789.1234565, 1e15, -3e20};
  // 1/128 is exactly 0.0078125, halfway between 0.007812 and 0.007813. Its two neighbours lie just
  // below and just above the tie, so a formatter that loses the last bits on the way rounds at
  // least one of them differently from the library.
  for (int k = -300; k <= 300; ++k) {
    values.push_back(k / 128.0);
    values.push_back(std::nextafter(k / 128.0, 1e300));
    values.push_back(std::nextafter(k / 128.0, -1e300));
  }
  // A fixed start repeats the same values on every run, so a failure can be reproduced. It must
  // not be zero, because the shifts and exclusive ors below would then give zero for ever.
  std::uint64_t state = 88172645463325252u;
  for (int i = 0; i < 20000; ++i) {
    state ^= state << 13, state ^= state >> 7, state ^= state << 17;
    // Dropping 11 of the 64 bits leaves 53, as many as a double holds exactly, and the divisor is
    // 2 to the power of 53. The quotient is thus exact and never reaches 1.
    const double unit = static_cast<double>(state >> 11) / 9007199254740992.0;  // [0, 1)
    // Centred on zero for both signs, then scaled by powers of ten from 1 to 10^11, which gives
    // sizes up to 5 * 10^10.
    values.push_back((unit - 0.5) * std::pow(10.0, i % 12));
  }
  // The reference takes its decimal sign from the locale, so under a comma locale every comparison
  // below would fail through no fault of the formatter.
  ASSERT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  for (double v : values) {
    // Room for the longest "%f" of any finite double, which is 317 characters. The formatter
    // writes no NUL but returns its end, so one byte of the buffer is held back from it for the
    // terminator.
    char expected[400], got[400];
    std::snprintf(expected, sizeof expected, "%f", v);
    *DxfFormatFixed(got, got + sizeof got - 1, v) = '\0';
    ASSERT_STREQ(got, expected) << v;
  }
}

TEST(DxfLocale, NumbersAreTheSameUnderACommaLocale) {
  const std::string dxf = Drawing("AC1015", "0\nLINE\n10\n1.125\n20\n-2.5\n11\n3.0625\n21\n4e-1\n");
  // Each value times 40: 1.125 gives 45, -2.5 gives -100, 3.0625 gives 122.5 and 4e-1 gives 16.
  // Under a comma locale a reader that follows the locale would stop at the point and take 1.125
  // as 1.
  const std::string expected = "SP1;PU45.000000,-100.000000;PD122.500000,16.000000;";
  EXPECT_EQ(Body(Convert(dxf).hpgl), expected);
  // Copied into a string, because later calls to setlocale may overwrite the text that the
  // returned pointer leads to.
  const std::string old = std::setlocale(LC_ALL, nullptr);
  // The name is spelled differently from system to system, so both forms are tried. A failed call
  // leaves the locale as it was, and nothing has to be restored before skipping.
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "de_DE.utf8"))
    GTEST_SKIP() << "no de_DE locale on this machine";
  const std::string underComma = Body(Convert(dxf).hpgl);
  // The locale belongs to the whole process, so it is put back before the comparison; the printf
  // test above demands the C locale.
  std::setlocale(LC_ALL, old.c_str());
  EXPECT_EQ(underComma, expected);
}

}  // namespace
