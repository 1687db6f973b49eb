// The writers: line, label and other-command texts, the running pen and label state of
// WriteAll, the dashed half-cut writer, the text -> model -> text -> model round trip and
// numbers under a comma-decimal locale.
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>
#include <vector>

#include "settings/AppGlobals.h"
#include "model/plot/HpglReader.h"
#include "model/plot/HpglWriter.h"
#include "tests/plot/HpglTestSupport.h"
#include "tests/support/MarkerGenerator.h"

namespace {

// Builds lines and labels by hand, turns them into text and compares the result byte for byte.
// Single elements go through WriteText, whole lists through WriteList, which runs WriteAll and
// checks that its return value is the number of elements. The last two tests start from text
// instead: ReadHpgl fills a model, WriteAll writes it out, and Describe gives the model as strings
// to compare.
CBRLine Line(const char* command, int pen, std::vector<CBRCoordinate> points) {
  CBRLine line(command, pen, 0, 1);
  line.m_points = std::move(points);
  return line;
}

CBRLBStr Label(int x, int y, const char* text) {
  CBRLBStr label;
  label.m_position = {x, y};
  label.m_text = text;
  return label;
}

// The count is checked with EXPECT because an ASSERT needs a function that returns void; after a
// mismatch the text still goes back to the caller. The file object only lends its WriteAll, and
// the elements come from the list passed in.
std::string WriteList(const PatternList& list, const HpglWriteOptions& options = {}) {
  CBRHPGLFile file{CBRHPGLFile::NoSettings{}};
  std::string out;
  EXPECT_EQ(file.WriteAll(&list, out, options), static_cast<int>(list.size()));
  return out;
}

TEST(HpglWriter, LineTexts) {
  // A PUPD line is split after its first point: {1,2},{3,4},{5,6} becomes PU1,2; and PD3,4,5,6;.
  // With one point there is no PD part. The pen command goes in front of the whole line, not
  // between the parts, and a line without points leaves out even the SP.
  const struct { const char* name; CBRLine line; bool penSwitch; const char* text; } cases[] = {
      {"single-point move", Line("PU", 1, {{3, 4}}), false, "PU3,4;"},
      {"a move of several points keeps them all", Line("PU", 1, {{1, 2}, {3, 4}}), false, "PU1,2,3,4;"},
      {"drawn line", Line("PD", 1, {{1, 2}, {-3, -4}}), false, "PD1,2,-3,-4;"},
      {"move then draw", Line("PUPD", 1, {{1, 2}, {3, 4}, {5, 6}}), false, "PU1,2;PD3,4,5,6;"},
      {"move then draw of one point", Line("PUPD", 1, {{1, 2}}), false, "PU1,2;"},
      {"pen switch, one part", Line("PD", 4, {{1, 2}}), true, "SP4;PD1,2;"},
      {"pen switch, two parts", Line("PUPD", 2, {{1, 2}, {3, 4}}), true, "SP2;PU1,2;PD3,4;"},
      {"no points, no text", Line("PD", 4, {}), true, ""},
  };
  for (const auto& c : cases) {
    // The "x" already in the string shows that WriteText appends and does not clear what is there.
    std::string out = "x";
    c.line.WriteText(out, c.penSwitch);
    EXPECT_EQ(out, std::string("x") + c.text) << c.name;
  }
}

// WriteAll compares each label with the settings in force, which start with terminator \x03. Two
// '#' labels therefore give one DT#, while a default label after them needs DT\x03 to switch back.
// Changed settings come before the label's PU and LB.
TEST(HpglWriter, LabelsWriteOnlyTheSettingsThatChanged) {
  CBRLBStr hash = Label(3, 4, "def");
  hash.m_terminator = '#';
  CBRLBStr styled = Label(5, 6, "\xd6\xd0");
  styled.m_run = 1.0f;
  styled.m_rise = 0.5f;
  styled.m_width = 0.3f;
  styled.m_height = 0.4f;
  styled.m_origin = 5;
  // This pen does not show in the table's texts, since WriteList runs there with its default
  // options; it appears as SP4 in the direct WriteText call below.
  styled.m_pen = 4;
  const struct { const char* name; std::vector<CBRLBStr> labels; const char* text; } cases[] = {
      {"nothing changed", {Label(1, 2, "abc")}, "PU1,2;LBabc\x03;"},
      {"terminator once", {hash, hash}, "DT#;PU3,4;LBdef#;PU3,4;LBdef#;"},
      {"and back", {hash, Label(1, 2, "a")}, "DT#;PU3,4;LBdef#;DT\x03;PU1,2;LBa\x03;"},
      {"DI, SI, LO with six decimals", {styled, styled},
       "DI1.000000,0.500000;SI0.300000,0.400000;LO5;PU5,6;LB\xd6\xd0\x03;PU5,6;LB\xd6\xd0\x03;"},
  };
  for (const auto& c : cases) {
    PatternList list;
    for (const CBRLBStr& l : c.labels) list.emplace_back(kKindLabel, l);
    EXPECT_EQ(WriteList(list), c.text) << c.name;
  }
  std::string out;
  // Here the caller's flags decide, not a comparison: the first two ask for SP and DT, so DT\x03
  // is written although \x03 is also the start value. The three false flags leave out DI, SI and
  // LO even though this label has its own values for them.
  styled.WriteText(out, true, true, false, false, false);
  EXPECT_EQ(out, "SP4;DT\x03;PU5,6;LB\xd6\xd0\x03;");
}

TEST(HpglWriter, OtherCommandsAndPenSwitch) {
  PatternList list;
  list.emplace_back(kKindOther, CBROtherStr("PU"));
  // The length is given because construction from a plain C string would stop at the NUL byte. The
  // writer must pass the NUL and the non-ASCII byte through.
  list.emplace_back(kKindOther, CBROtherStr(std::string("XX\0\xd6", 4)));
  list.emplace_back(kKindOther, CBROtherStr("PU;PG;"));
  // A ';' is added only where the command does not end in one: 3 + 5 + 6 = 14 bytes, with "PU;PG;"
  // unchanged.
  EXPECT_EQ(WriteList(list), std::string("PU;XX\0\xd6;PU;PG;", 14));

  // The pen is written where it changes, for lines and labels; the start pen is the label
  // state's pen 1.
  PatternList pens;
  pens.emplace_back(kKindLine, Line("PD", 1, {{1, 1}}));
  pens.emplace_back(kKindOuterContour, Line("PD", 4, {{2, 2}}));
  pens.emplace_back(kKindSplitPiece, Line("PD", 4, {{3, 3}}));
  pens.emplace_back(kKindLabel, Label(4, 4, "a"));
  // No SP here: the label before it has already switched back to pen 1, and lines and labels share
  // one running pen.
  pens.emplace_back(kKindLine, Line("PD", 1, {{5, 5}}));
  EXPECT_EQ(WriteList(pens, {.penSwitch = true}), "PD1,1;SP4;PD2,2;PD3,3;SP1;PU4,4;LBa\x03;PD5,5;");
  EXPECT_EQ(WriteList(pens), "PD1,1;PD2,2;PD3,3;PU4,4;LBa\x03;PD5,5;");

  CBRHPGLFile file{CBRHPGLFile::NoSettings{}};
  std::string out = "kept";
  // A null list writes nothing and leaves the caller's text as it was.
  EXPECT_EQ(file.WriteAll(nullptr, out), 0);
  EXPECT_EQ(out, "kept");
}

// Only pen 2 is dashed here. Runs and gaps of the dash length alternate along the path: 25 units
// with dash 10 are drawn 0 to 10, skipped to 20 and drawn to 25. Lengths carry on round corners,
// so 6 across and 4 up make one run. Points are rounded from the exact distance: on the diagonal
// with dash 5 the second stop is 7.07, hence 7, where adding to the rounded 4 would give 8. A dash
// of zero or less counts as 1.
TEST(HpglWriter, DashedHalfCutLines) {
  const struct { const char* name; std::vector<CBRLine> lines; int dash; const char* text; } cases[] = {
      {"straight", {Line("PUPD", 2, {{0, 0}, {25, 0}})}, 10, "PU0,0;PD10,0;PU20,0;PD25,0;"},
      {"a run goes round a corner", {Line("PUPD", 2, {{0, 0}, {6, 0}, {6, 8}})}, 10, "PU0,0;PD6,0,6,4;PU6,8;"},
      {"run ends on a vertex", {Line("PUPD", 2, {{0, 0}, {10, 0}, {20, 0}})}, 10, "PU0,0;PD10,0;PU20,0;"},
      {"diagonal, rounded", {Line("PUPD", 2, {{0, 0}, {10, 10}})}, 5, "PU0,0;PD4,4;PU7,7;PD10,10;"},
      {"drawn line from the pen's place", {Line("PU", 2, {{0, 0}}), Line("PD", 2, {{30, 0}})}, 10,
       "PU0,0;PD10,0;PU20,0;PD30,0;"},
      {"drawn line from an unknown place", {Line("PD", 2, {{10, 0}, {40, 0}})}, 10, "PD10,0;PD20,0;PU30,0;PD40,0;"},
      {"zero dash length", {Line("PUPD", 2, {{0, 0}, {3, 0}})}, 0, "PU0,0;PD1,0;PU2,0;PD3,0;"},
      {"negative dash length", {Line("PUPD", 2, {{0, 0}, {3, 0}})}, -7, "PU0,0;PD1,0;PU2,0;PD3,0;"},
      {"repeated points", {Line("PUPD", 2, {{0, 0}, {0, 0}, {5, 0}, {5, 0}})}, 10, "PU0,0;PD5,0;"},
      {"other pens stay solid", {Line("PUPD", 4, {{0, 0}, {25, 0}})}, 10, "PU0,0;PD25,0;"},
  };
  for (const auto& c : cases) {
    PatternList list;
    // The lines go into one list because a PD line takes its start from where the element before
    // it left the pen.
    for (const CBRLine& l : c.lines) list.emplace_back(kKindLine, l);
    EXPECT_EQ(WriteList(list, {.dashedHalfCut = true, .dashLength = c.dash}), c.text) << c.name;
  }
  PatternList solid;
  solid.emplace_back(kKindLine, Line("PUPD", 2, {{0, 0}, {25, 0}}));
  EXPECT_EQ(WriteList(solid, {.dashedHalfCut = false, .dashLength = 10}), "PU0,0;PD25,0;");
}

// Text -> model -> text -> model gives the same model. (IN, DT, SI and the like make no element,
// so the text itself does not come back.)
TEST(HpglWriter, RoundTripKeepsTheModel) {
  MarkerOptions small;
  small.pieces = 6;
  small.columns = 3;
  const struct { const char* name; std::string text; HpglWriteOptions options; bool slotsAsPens; } cases[] = {
      {"every kind of element",
       "IN;SP1;PU100,100;PD200,100,200,200;PA300,300;PU;PA400,400;DT*;DI0,1;SI0.25,0.35;LO5;"
       "PU50,60;LBPART 1*;PG;PU10,10;PD20,20;SC;LBdone\x03;XX;PU7,7,8,8;PD9,9;DI0,0;LBend\x03;",
       {}, false},
      {"a generated marker", GenerateMarkerHpgl(small), {}, false},
      {"pens, with tool slots that are the pen classes",
       "SP2;PU0,0;PD10,0;SP4;PU10,0;PD20,0;SP8;PU0,5;LBk\x03;SP1;PD1,1;", {.penSwitch = true}, true},
  };
  for (const auto& c : cases) {
    ReaderGlobals globals;
    if (c.slotsAsPens) {
      // Entries 1 to 8 are the tool slots. The text selects slots 2, 4, 8 and 1, which have types
      // 0, 2, 3 and 1 here, so each type occurs. The table is filled before either read, so both
      // see the same one.
      const unsigned char slots[9] = {0, 1, 0, 1, 2, 1, 1, 1, 3};
      std::memcpy(g_spSlotType, slots, sizeof slots);
    }
    CBRHPGLFile first{CBRHPGLFile::NoSettings{}};
    ReadHpgl(first, c.text);
    std::string written;
    first.WriteAll(&first.m_patterns, written, c.options);
    CBRHPGLFile second{CBRHPGLFile::NoSettings{}};
    ReadHpgl(second, written);
    // Without this check two empty models would compare equal and the round trip would prove
    // nothing.
    EXPECT_FALSE(first.m_patterns.empty()) << c.name;
    EXPECT_EQ(Describe(second.m_patterns), Describe(first.m_patterns)) << c.name << "\n" << written;
  }
}

TEST(HpglWriter, NumbersIgnoreTheLocale) {
  const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "ru_RU.UTF-8"};
  const char* found = nullptr;
  // A successful setlocale call also switches the locale, so the loop must stop at the first name
  // that works.
  for (const char* n : names)
    if (std::setlocale(LC_ALL, n)) {
      found = n;
      break;
    }
  if (!found) GTEST_SKIP() << "no comma-decimal locale installed";
  ReaderGlobals globals;
  CBRHPGLFile file{CBRHPGLFile::NoSettings{}};
  ReadHpgl(file, "SI0.5,0.25;DI1.5,0;PU1,2;LBa\x03;");
  std::string out;
  file.WriteAll(&file.m_patterns, out);
  // Reading and writing are both done by now; the locale goes back before the comparisons, so they
  // and later tests run under "C".
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(Describe(file.m_patterns), std::vector<std::string>{"B55 p1 t\\x03 o1 lt0 si0.5,0.25 di1.5,0 @1,2 'a'"});
  // DI comes before SI whatever their order in the source, and no LO is written because origin 1
  // is already in force.
  EXPECT_EQ(out, "DI1.500000,0.000000;SI0.500000,0.250000;PU1,2;LBa\x03;");
}

}  // namespace
