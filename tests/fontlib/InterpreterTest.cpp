// The shape-byte interpreter: byte strings in, entities out, one row per rule; and shapes whose
// operands run past their end, which must stop cleanly with what was drawn.
#include <gtest/gtest.h>

#include "tests/fontlib/TestHelpers.h"

using namespace fontbuild;
using namespace fonttest;

namespace {

// Runs hand-written shape bytes through ShapeByteInterpreter and compares the drawn entities as
// text. B packs the bytes, Interpret puts a name in front, loads an empty font of the right kind
// and returns what Describe makes of the group: L lists a polyline's points, A an arc's centre,
// start and end. One table covers the codes with complete operands, the other operands that are
// cut short. A new rule usually needs just a new row.
struct Row {
  const char* name;
  std::string body;  // after the name and its NUL; no end byte, so the size bounds the read
  std::string want;
  int slot = tesmar::kNormalSlot;
};

// An above of 1 makes drawn lengths equal to the units in the bytes, which keeps the expected text
// readable. The font has no shapes, but its kind decides how many operand bytes code 7 takes. Pass
// advance to get the final pen position as well.
std::string Interpret(const std::string& body, int slot, unsigned above = 1,
                      double* advance = nullptr) {
  tesmar::CShapeTextLayout layout;
  const Metrics m{above, 0, 0};
  Load(layout, slot == tesmar::kBigSlot ? BigFont({}, m) : ShapeFont({}, m));
  // The bytes sit in a buffer of exactly their size: a read past it is caught by the sanitizer.
  const std::vector<unsigned char> bytes = Bytes(std::string("nm\0", 3) + body);
  tesmar::CShapeGroup g;
  // Running out of bytes is not an error: cut and empty shapes return 1 too.
  EXPECT_EQ(layout.ShapeByteInterpreter(bytes.data(), bytes.size(), slot, g), 1);
  if (advance) *advance = layout.Advance();
  return Describe(g);
}

// Takes a list of numbers because shape bytes include zeros, which would end an ordinary string
// literal.
std::string B(std::initializer_list<int> v) {
  std::string s;
  for (int c : v) s += char(c);
  return s;
}

TEST(Interpreter, ByteStringsToEntities) {
  // In a vector byte the high digit is the length and the low digit the direction: 0x34 is 3 up,
  // 0x20 is 2 right. Arcs are stored counter-clockwise, so a clockwise one has its ends swapped:
  // bulge -127 from (0,0) to (2,0) is written as starting at (2,0). For 0x93 the pen is at 45
  // degrees on a circle of radius 1, which puts the centre at (-0.707,-0.707); three octants
  // clockwise end at -90 degrees, (-0.707,-1.707), listed first. A start equal to the end means a
  // full circle.
  const std::vector<Row> rows = {
      {"pen-down vectors record no first point", B({0x14, 2, 0x14}), ""},
      {"up, move, down, two vectors", B({2, 0x14, 1, 0x34, 0x40}), "L(0,1 0,4 4,4)"},
      {"code 3 divides", B({2, 1, 3, 2, 0x20}), "L(0,0 1,0)"},
      {"code 4 multiplies", B({2, 1, 4, 2, 0x20}), "L(0,0 4,0)"},
      {"code 3 with 0 is ignored", B({2, 1, 3, 0, 0x20}), "L(0,0 2,0)"},
      {"restore returns to the second save", B({2, 0x20, 5, 0x20, 5, 0x20, 6, 1, 0x14}),
       "L(4,0 4,1)"},
      {"restore with the pen down starts a new stroke", B({2, 1, 0x20, 5, 0x14, 6, 0x1C}),
       "L(0,0 2,0 2,1) L(2,0 2,-1)"},
      {"code 14 skips a vector", B({2, 1, 14, 0x20, 0x10}), "L(0,0 1,0)"},
      {"code 14 skips code 8 and its operands", B({2, 1, 14, 8, 5, 5, 0x10}), "L(0,0 1,0)"},
      {"code 14 skips a whole code 9 list", B({2, 1, 14, 9, 1, 1, 2, 2, 0, 0, 0x10}), "L(0,0 1,0)"},
      {"code 8 signed move", B({2, 1, 8, 0xFD, 2}), "L(0,0 -3,2)"},
      {"code 9 list until 0,0", B({2, 1, 9, 1, 1, 2, 0, 0, 0, 0x10}), "L(0,0 1,1 3,1 4,1)"},
      {"octant 0x00 is a full circle", B({2, 1, 10, 1, 0x00}), "A(-1,0 0,0 0,0)"},
      {"octant count 8 is a full circle", B({2, 1, 10, 1, 0x08}), "A(-1,0 0,0 0,0)"},
      {"octant 0x93: three octants clockwise from 45", B({2, 1, 10, 1, 0x93}),
       "A(-0.707,-0.707 -0.707,-1.707 0,0)"},
      {"octant arc with the pen up only moves", B({2, 10, 1, 0x02, 1, 0x10}), "L(-1,1 0,1)"},
      {"closed fractional arc is a full circle", B({2, 1, 11, 0, 0, 0, 1, 0x00}),
       "A(-1,0 0,0 0,0)"},
      {"fractional arc, a quarter", B({2, 1, 11, 0, 0, 0, 2, 0x02}), "A(-2,0 0,0 -2,2)"},
      {"bulge 0 is a line", B({2, 1, 12, 2, 0, 0}), "L(0,0 2,0)"},
      {"bulge without a chord draws nothing", B({2, 1, 12, 0, 0, 127, 0x10}), "L(0,0 1,0)"},
      {"bulge 127 counter-clockwise half circle", B({2, 1, 12, 2, 0, 127}), "A(1,0 0,0 2,0)"},
      {"bulge -127 clockwise half circle", B({2, 1, 12, 2, 0, 0x81}), "A(1,0 2,0 0,0)"},
      {"code 13 list until 0,0", B({2, 1, 13, 2, 0, 0, 2, 0, 0, 0, 0, 0x10}),
       "L(0,0 2,0) L(2,0 4,0) L(4,0 5,0)"},
      {"code 7 in a shape font: one byte", B({2, 1, 7, 5, 0x10}), "L(0,0 1,0)"},
      {"code 7 with 0 in a shape font: two bytes", B({2, 1, 7, 0, 3, 0x10}), "L(0,0 1,0)"},
      {"code 7 with 0 in a big font: three bytes", B({2, 1, 7, 0, 3, 4, 0x10}), "L(0,0 1,0)",
       tesmar::kBigSlot},
      {"code 15 is ignored", B({2, 1, 15, 0x10}), "L(0,0 1,0)"},
      {"end byte stops the shape", B({2, 1, 0x10, 0, 0x10}), "L(0,0 1,0)"},
  };
  for (const Row& r : rows) EXPECT_EQ(Interpret(r.body, r.slot), r.want) << r.name;
}

TEST(Interpreter, OperandsPastTheEndStopWithWhatWasDrawn) {
  // A code without its full operands draws nothing, but what came before it stays. In a list,
  // complete items count: the unclosed code 13 keeps 2, 0, 0 and drops the lone 2, 0.
  const std::vector<Row> rows = {
      {"code 8 cut", B({2, 1, 0x10, 8, 1}), "L(0,0 1,0)"},
      {"code 9 never closed", B({2, 1, 9, 1, 0, 1, 0}), "L(0,0 1,0 2,0)"},
      {"code 10 cut", B({2, 1, 0x10, 10, 1}), "L(0,0 1,0)"},
      {"code 11 cut", B({2, 1, 0x10, 11, 0, 0, 0}), "L(0,0 1,0)"},
      {"code 13 never closed", B({2, 1, 13, 2, 0, 0, 2, 0}), "L(0,0 2,0)"},
      {"code 14 then a cut code 9", B({2, 1, 0x10, 14, 9, 1}), "L(0,0 1,0)"},
      {"code 3 cut", B({2, 1, 0x10, 3}), "L(0,0 1,0)"},
      {"empty shape", std::string(), ""},
  };
  for (const Row& r : rows) EXPECT_EQ(Interpret(r.body, r.slot), r.want) << r.name;
}

TEST(Interpreter, LengthsAreInUnitsOfAboveAndTheAdvanceIsKept) {
  double advance = 0;
  // The line of 2 units is divided by the above of 10 and gives 0.2. The advance stays in font
  // units and includes the pen-up move: 2 + 6 = 8.
  EXPECT_EQ(Interpret(B({2, 1, 0x20, 2, 0x60}), tesmar::kNormalSlot, 10, &advance), "L(0,0 0.2,0)");
  EXPECT_DOUBLE_EQ(advance, 8.0);
}

}  // namespace
