// The reader: NormalizeText's rewriting, ParseInt, and golden element lists of ParseCommands for
// every command it knows, the repaired cases (label moves, page offsets, saturation, terminators,
// empty fields, repeated moves) and the bounds on hostile input.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "settings/AppGlobals.h"
#include "model/plot/HpglReader.h"
#include "model/plot/ModelGlobals.h"
#include "tests/plot/HpglTestSupport.h"

namespace {

using Strings = std::vector<std::string>;
// Feeds short plot texts to the reader and compares the results with values written out by hand.
// NormalizeText and ParseInt are checked alone; the parser tests mostly go through ReadHpgl, which
// runs both steps, and compare Describe's line for each element. A ReaderGlobals lives around the
// parsing, because tool slots and page width are globals. An expected label is this prefix plus
// its place and text; where a label has another terminator, substr(0, 8) keeps just "B55 p1 t".
const std::string kLabel = "B55 p1 t\\x03 o1 lt0 si0.1879,0.269 di0,0 ";  // default label settings

struct NormalizeCase {
  const char* name;
  std::string source;
  std::string expected;
};

// A missing ';' is added only where another command follows: "PU 100, 200 PD 300,400" becomes
// "PU100,200;PD300,400", and the open end tells the parser that the last command may be cut short.
// Blanks go everywhere but inside a label, whose end depends on the terminator in force. So this
// step has to follow DT and its resets exactly as the parser does.
TEST(HpglNormalize, RewritesIntoEndedCommandsWithoutBlanks) {
  const NormalizeCase cases[] = {
      {"blanks and a missing ';'", "PU 100, 200 PD 300,400;", "PU100,200;PD300,400;"},
      {"a command cut short gets no ';'", "PU 100, 200 PD 300,400", "PU100,200;PD300,400"},
      {"line breaks inside a mnemonic", "P\r\nU1,2\r\n;\nIN", "PU1,2;IN"},
      {"commas after the mnemonic", "PD,,5,6;", "PD5,6;"},
      {"every command ends with ';'", "INSP1PU0,0", "IN;SP1;PU0,0"},
      {"no mnemonic: scanning goes on", "PX 1;QQ ;", "PX1;QQ;"},
      {"label kept verbatim to its terminator", "LBa b ;c\x03 PU1,1;", "LBa b ;c\x03PU1,1;"},
      {"DT sets the terminator", "DT#;LBx y# z;", "DT#;LBx y#z;"},
      {"DT; keeps the terminator", "DT;LBx y\x03;", "DT;LBx y\x03;"},
      // The terminator goes back to ETX at DF, IN and SC, as the parser does.
      {"IN resets the terminator", "DT#;IN;LBa#b c\x03;", "DT#;IN;LBa#b c\x03;"},
      {"DF resets the terminator", "DT#;DF;LBa#b c\x03;", "DT#;DF;LBa#b c\x03;"},
      {"SC resets the terminator", "DT#;SC;LBa#b c\x03;", "DT#;SC;LBa#b c\x03;"},
      {"NUL is an ordinary byte", std::string("PU1,2;LBa\0b\x03;", 13), std::string("PU1,2;LBa\0b\x03;", 13)},
      {"label without terminator runs to the end", "LBab c", "LBab c"},
      {"GBK bytes pass untouched", "LB\xd6\xd0\xce\xc4\x03;", "LB\xd6\xd0\xce\xc4\x03;"},
  };
  for (const NormalizeCase& c : cases) {
    std::string out;
    // The return value is the length of the output, not of the source, and it counts NUL bytes
    // too.
    const int n = NormalizeText(c.source, out);
    EXPECT_EQ(out, c.expected) << c.name;
    EXPECT_EQ(n, static_cast<int>(c.expected.size())) << c.name;
  }
  // Old content shows that the output is cleared even when an empty source makes the call return
  // -1.
  std::string out = "stale";
  EXPECT_EQ(NormalizeText("", out), -1);
  EXPECT_TRUE(out.empty());
}

TEST(HpglNormalize, OutputMayGrowBeyondTheSource) {
  // Every two-byte command gains a ';': half as much again as the source.
  std::string source;
  for (int i = 0; i < 50000; ++i) source += "PA";
  source += "X";
  std::string out;
  // The source has 100,001 bytes. Each of the 50,000 commands grows from two bytes to three, and
  // the single X at the end passes without a ';', so a buffer of the source's size would be too
  // small.
  ASSERT_EQ(NormalizeText(source, out), 150000 + 1);
  EXPECT_EQ(out.substr(0, 9), "PA;PA;PA;");
}

TEST(HpglParseInt, RoundsHalfAwayFromZeroAndSaturates) {
  // Reading stops at the first character that is no part of the number, so "7abc" is 7 and text
  // without a number is 0. Halves move away from zero, 12.5 to 13 and -12.5 to -13. At the limits
  // the value stays put: 2147483647.9 must not round up past INT32_MAX and wrap.
  const struct { const char* text; int32_t value; } cases[] = {
      {"12", 12}, {"12.5", 13}, {"-12.5", -13}, {"12.4", 12}, {"12.9", 13}, {"-0.5", -1},
      {"0.5", 1}, {"-0.4", 0}, {".7", 1}, {"+7.6", 8}, {"", 0}, {"abc", 0}, {"7abc", 7},
      {"2147483647", INT32_MAX}, {"99999999999999999999", INT32_MAX}, {"-2147483648", INT32_MIN},
      {"-99999999999999999999", INT32_MIN}, {"2147483647.9", INT32_MAX}, {"-2147483648.9", INT32_MIN},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseInt(c.text), c.value) << c.text;
}

TEST(HpglParseInt, MnemonicTable) {
  // Both letters are matched in upper case only, and a pair outside the table, even one with a
  // NUL, gives -1.
  EXPECT_EQ(LookupMnemonic('D', 'F'), 10);
  EXPECT_EQ(LookupMnemonic('P', 'U'), 17);
  EXPECT_EQ(LookupMnemonic('L', 'B'), 31);
  EXPECT_EQ(LookupMnemonic('L', 'O'), 39);
  EXPECT_EQ(LookupMnemonic('p', 'u'), -1);
  EXPECT_EQ(LookupMnemonic('P', 'X'), -1);
  EXPECT_EQ(LookupMnemonic('\0', 'U'), -1);
}

struct ParseCase {
  const char* name;
  std::string source;
  Strings expected;
};

void ExpectModels(const ParseCase* cases, std::size_t count, int pageWidth = 0) {
  for (std::size_t i = 0; i < count; ++i) {
    const ParseCase& c = cases[i];
    // Made anew for each case and before the page width is set, because its constructor sets that
    // width to 0. Its destructor then restores the globals ahead of the next case.
    ReaderGlobals globals;
    g_pageWidth = pageWidth;
    CBRHPGLFile file{CBRHPGLFile::NoSettings{}};
    const int total = ReadHpgl(file, c.source);
    EXPECT_EQ(Describe(file.m_patterns), c.expected) << c.name;
    EXPECT_EQ(total, static_cast<int>(c.expected.size())) << c.name;
    EXPECT_EQ(file.m_totalCount, total) << c.name;
  }
}

// Pen numbers follow from the slots that ReaderGlobals sets: slot 2 holds type 0 and gives p2,
// slot 3 holds type 2 and gives p4, slots 1 and 4 hold type 1 and give p1. Commands with bad
// values leave the state alone, so LT7 after LT4 stays t64 and SP9 keeps p1. In
// "PD1,1,2,2,2,2,3,3,4" the second 2,2 is dropped as a repeat and the last 4 has no partner. After
// SP the same point counts as a new move.
TEST(HpglParse, CommandsAndTheirElements) {
  const ParseCase cases[] = {
      {"pen of slot 1", "IN;SP1;PU0,0;", {"L50 PU p1 t0 0,0"}},
      {"PU without a pair", "PU;", {"O56 'PU'"}},
      {"label with its own terminator", "DT#;LBabc#", {kLabel.substr(0, 8) + "# o1 lt0 si0.1879,0.269 di0,0 @0,0 'abc'"}},
      {"unknown command before a known one", "ZZ1PU5,5;", {"O56 'ZZ1'", "L50 PU p1 t0 5,5"}},
      {"unknown command up to its ';'", "XY12;PD1,1;", {"O56 'XY12'", "L50 PD p1 t0 1,1"}},
      {"unknown command cut short is not read", "PU1,1;XY12", {"L50 PU p1 t0 1,1"}},
      {"last command without ';' is not read", "PU1,1;PD2,2", {"L50 PU p1 t0 1,1"}},
      {"PD keeps pairs that move, drops repeats", "PU1,1;PD1,1,2,2,2,2,3,3,4;",
       {"L50 PU p1 t0 1,1", "L50 PD p1 t0 1,1 2,2 3,3"}},
      {"PA follows the pen state", "PA1,1;PD;PA2,2;PU;PA3,3;",
       {"L50 PU p1 t0 1,1", "O56 'PD'", "L50 PD p1 t0 2,2", "O56 'PU'", "L50 PU p1 t0 3,3"}},
      {"tool slots give pen classes", "SP2;PD1,1;SP3;PD2,2;SP4;PD3,3;",
       {"L50 PD p2 t0 1,1", "L50 PD p4 t0 2,2", "L50 PD p1 t0 3,3"}},
      {"SP of no slot", "SP9;SP0;SP;PU1,1;", {"O56 'SP9'", "O56 'SP0'", "O56 'SP'", "L50 PU p1 t0 1,1"}},
      {"a pen change forgets the last point", "PU5,5;SP1;PU5,5;", {"L50 PU p1 t0 5,5", "L50 PU p1 t0 5,5"}},
      {"line types", "LT;PD1,1;LT4;PD2,2;LT7;PD3,3;LT0;PD4,4;",
       {"L50 PD p1 t60 1,1", "L50 PD p1 t64 2,2", "L50 PD p1 t64 3,3", "L50 PD p1 t64 4,4"}},
      {"label settings", "DI0.5,1;SI0.3,0.4;LO4;PU2,3;LBab\x03;",
       {"B55 p1 t\\x03 o4 lt0 si0.3,0.4 di0.5,1 @2,3 'ab'"}},
      {"label settings that are ignored", "DI1;SI0,0;SI5;LO10;LO0;PU2,3;LBab\x03;",
       {kLabel + "@2,3 'ab'"}},
      {"LO 11..19", "LO19;PU2,3;LBab\x03;", {"B55 p1 t\\x03 o19 lt0 si0.1879,0.269 di0,0 @2,3 'ab'"}},
      {"label keeps blanks and NUL", std::string("PU1,1;LBa \0b\x03;", 14), {kLabel + "@1,1 'a \\x00b'"}},
      {"commands of no effect", "RO90;IW0,0,9,9;PR5,5;FT1;PW0.3;SM*;CS0;CA0;SS;SA;DR1,0;CP1,1;SR1,1;SL0.1;UC0,0;PD1,1;",
       {"L50 PD p1 t0 1,1"}},
  };
  ExpectModels(cases, std::size(cases));
}

// One fixture that uses every command the reader knows.
TEST(HpglParse, GoldenListOfAFileUsingEveryCommand) {
  ReaderGlobals globals;
  g_pageWidth = 10000;
  const std::string source =
      "IN;DF;IP0,0,16000,10000;SC0,400,0,400;IW0,0,16000,10000;RO0;\r\n"
      "SP1;LT;PW0.35;PU100,100;PD200,100,200,200;PA300,300;PR10,10;PU;PA400,400;\r\n"
      "SP3;LT2;PD400,500;FT1;SM;CS0;CA1;SS;SA;\r\n"
      "DT*;DI0,1;DR1,0;SI0.25,0.35;SR0.5,0.5;SL0.1;LO5;CP1,0;PU50,60;LBPART 1*;UC0,0;\r\n"
      "PG;SP2;PU10,10;PD20,20;SC;LBdone\x03;\r\n";
  CBRHPGLFile file{CBRHPGLFile::NoSettings{}};
  // Ten elements come from the whole text. PA draws while the pen is down and moves while it is
  // up. PU50,60 leaves no element of its own, since the label takes its place. PG adds the page
  // width of 10000 to x, turning 10 into 10010. SC puts the terminator back from '*' to ETX,
  // without which "done" would not end at its \x03.
  EXPECT_EQ(ReadHpgl(file, source), 10);
  const Strings expected = {
      "L50 PU p1 t60 100,100",
      "L50 PD p1 t60 200,100 200,200",
      "L50 PD p1 t60 300,300",
      "O56 'PU'",
      "L50 PU p1 t60 400,400",
      "L50 PD p4 t62 400,500",
      "B55 p4 t* o5 lt62 si0.25,0.35 di0,1 @50,60 'PART 1'",
      "L50 PU p2 t62 10010,10",
      "L50 PD p2 t62 10020,20",
      "B55 p2 t\\x03 o5 lt62 si0.25,0.35 di0,1 @10020,20 'done'",
  };
  EXPECT_EQ(Describe(file.m_patterns), expected);
  // Lines, labels and others add up to the total: 7 + 2 + 1 = 10.
  EXPECT_EQ(file.m_lineCount, 7);
  EXPECT_EQ(file.m_labelCount, 2);
  EXPECT_EQ(file.m_otherCount, 1);
}

TEST(HpglParse, RepairedCases) {
  // A first pair that repeats the pen's place is dropped from a PU; if no pair is left, the
  // command is kept as an other element, 'PU5,5'. Empty fields do not count as zeros, so
  // "100,,200,," is the one pair 100,200. In the last case "1e99" reads as 1, because the number
  // ends at the 'e'.
  const ParseCase cases[] = {
      // A label takes the place of the move that positioned it, never of a drawn line.
      {"label after its move", "PU5,5;LBx\x03;", {kLabel + "@5,5 'x'"}},
      {"label after a drawn line", "PU5,5;PD9,9;LBx\x03;", {"L50 PU p1 t0 5,5", "L50 PD p1 t0 9,9", kLabel + "@9,9 'x'"}},
      {"label after a move of two points", "PU5,5,9,9;LBx\x03;", {"L50 PU p1 t0 5,5 9,9", kLabel + "@5,5 'x'"}},
      {"label after a move that stays put", "PD5,5;PU5,5;LBx\x03;", {"L50 PD p1 t0 5,5", kLabel + "@5,5 'x'"}},
      {"label after an other command", "PU5,5;XX;LBx\x03;", {"L50 PU p1 t0 5,5", "O56 'XX'", kLabel + "@5,5 'x'"}},
      // A repeated first pair of a move is dropped alone; the pairs after it still move.
      {"move that repeats the pen's place", "PU5,5;PU5,5,9,9;PD1,1;",
       {"L50 PU p1 t0 5,5", "L50 PU p1 t0 9,9", "L50 PD p1 t0 1,1"}},
      {"move that goes nowhere", "PU5,5;PU5,5;", {"L50 PU p1 t0 5,5", "O56 'PU5,5'"}},
      // Empty fields are passed over.
      {"empty fields", "PD100,,200,,;PU,300,400;", {"L50 PD p1 t0 100,200", "L50 PU p1 t0 300,400"}},
      // Both steps agree where a label ends after IN.
      {"terminator reset by IN", "DT#;IN;LBa#b c\x03;PU1,1;", {kLabel + "@0,0 'a#b c'", "L50 PU p1 t0 1,1"}},
      // A label right behind DT is read.
      {"label right behind DT", "DT#LBabc#PU1,1;", {kLabel.substr(0, 8) + "# o1 lt0 si0.1879,0.269 di0,0 @0,0 'abc'", "L50 PU p1 t0 1,1"}},
      // Numbers beyond 32 bits saturate.
      {"huge numbers", "PU99999999999,-99999999999;PD2147483647.9,1e99;",
       {"L50 PU p1 t0 2147483647,-2147483648", "L50 PD p1 t0 2147483647,1"}},
  };
  ExpectModels(cases, std::size(cases));
}

TEST(HpglParse, PageFeedsOffsetEveryPair) {
  // Each PG moves later x values by one page width and leaves y alone: at 1000, x = 1 becomes 1001
  // after one feed and 2001 after two.
  const ParseCase cases[] = {
      {"second page", "PU1,1;PG;PU1,2;PD3,4,5,6;PA7,8;", {"L50 PU p1 t0 1,1", "L50 PU p1 t0 1001,2", "L50 PD p1 t0 1003,4 1005,6", "L50 PD p1 t0 1007,8"}},
      {"label on the third page", "PG;PG;PU1,2;LBx\x03;", {kLabel + "@2001,2 'x'"}},
  };
  ExpectModels(cases, std::size(cases), 1000);
  // Three feeds of 2,000,000,000 make an offset of 6,000,000,000, and adding -2,147,483,648 still
  // leaves 3,852,516,352, above the 32-bit limit. An offset cut to 32 bits before the addition
  // would give -1 instead, so only the sum may saturate. The y values differ, so the second move
  // is no repeat of the first.
  const ParseCase huge[] = {
      {"offset saturates", "PG;PG;PU2000000000,5;PG;PU-2147483648,6;", {"L50 PU p1 t0 2147483647,5", "L50 PU p1 t0 2147483647,6"}},
  };
  ExpectModels(huge, std::size(huge), 2000000000);
}

// A factor counts relative to the nominal 0.025: 0.05 doubles and 0.0125 halves. Scaled
// coordinates are cut toward zero, 50.5 to 50 and -50.5 to -50, unlike ParseInt's rounding. The
// first case needs exact integers, as a float would turn 123456789 into 123456792. An IP with its
// corners out of order or too few numbers switches scaling off until a proper IP follows.
TEST(HpglParse, UnitFactorsScaleWhileIpAllows) {
  ReaderGlobals globals;
  const struct { const char* name; const char* source; float xu, yu; Strings expected; } cases[] = {
      {"nominal units change nothing", "PU123456789,-123456789;", 0.025f, 0.025f,
       {"L50 PU p1 t0 123456789,-123456789"}},
      {"x doubled, y halved, truncated", "PU101,101;PD-101,-101;", 0.05f, 0.0125f,
       {"L50 PU p1 t0 202,50", "L50 PD p1 t0 -202,-50"}},
      {"label position and size", "SI0.2,0.4;PU100,100;LBa\x03;", 0.05f, 0.0125f,
       {"B55 p1 t\\x03 o1 lt0 si0.4,0.2 di0,0 @200,50 'a'"}},
      {"IP with P1 beyond P2 stops scaling", "IP100,0,0,100;PU100,100;", 0.05f, 0.05f, {"L50 PU p1 t0 100,100"}},
      {"IP short of four numbers stops scaling", "IP0,0,100;PU100,100;", 0.05f, 0.05f, {"L50 PU p1 t0 100,100"}},
      {"IP in order scales again", "IP100,0,0,100;IP0,0,100,100;PU100,100;", 0.05f, 0.05f, {"L50 PU p1 t0 200,200"}},
      {"no usable unit leaves the axis alone", "PU100,100;", 0.0f, -1.0f, {"L50 PU p1 t0 100,100"}},
      {"scaling saturates", "PU2000000000,-2000000000;", 0.25f, 0.25f, {"L50 PU p1 t0 2147483647,-2147483648"}},
  };
  for (const auto& c : cases) {
    CBRHPGLFile file{CBRHPGLFile::NoSettings{}};
    ReadHpgl(file, c.source, c.xu, c.yu);
    EXPECT_EQ(Describe(file.m_patterns), c.expected) << c.name;
  }
}

TEST(HpglParse, AnyBytesEndWithoutOverrun) {
  // Truncations of a real file at every length, and texts fed to the parser without normalising.
  ReaderGlobals globals;
  const std::string source = "IN;SP1;DT#;PU1,2;PD3,4,5,6;LBab#;SI0.5,0.6;IP0,0,9,9;PG;XX9;PU7,7;";
  // The bound is inclusive, so both the empty text and the whole one are read. The raw parse into
  // b has no expectation of its own: it only has to come to an end.
  for (std::size_t n = 0; n <= source.size(); ++n) {
    CBRHPGLFile a{CBRHPGLFile::NoSettings{}};
    ReadHpgl(a, source.substr(0, n));
    CBRHPGLFile b{CBRHPGLFile::NoSettings{}};
    ParseCommands(b, source.substr(0, n), 0.025f, 0.025f);
    EXPECT_EQ(a.m_totalCount, static_cast<int>(a.m_patterns.size()));
  }
  std::string noise;
  // The product stays below 2^31 for every i, and the bytes run through all values from 0 to 250,
  // NUL and ETX among them, in the same order on each run.
  for (int i = 0; i < 200000; ++i) noise += static_cast<char>((i * 7919) % 251);
  CBRHPGLFile file{CBRHPGLFile::NoSettings{}};
  ReadHpgl(file, noise);
  EXPECT_EQ(file.m_totalCount, static_cast<int>(file.m_patterns.size()));
}

}  // namespace
