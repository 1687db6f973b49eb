// The converter library's walk and its result contract, against the logic with a recording
// notifier: the texts it must give, groups rather than loose lines, line ends, polylines,
// labels, values it must refuse, and the sized output buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "tests/dxfconv/OvrinTestSupport.h"

namespace {

// Checks DXF text against the exact HPGL it must become. Small builders put together records from
// group pairs, a table of cases pairs each text with its expected output, and one loop converts
// and compares them. The size and return code rules are tested apart, by calling the conversion
// directly with buffers of chosen capacity. Expected strings are written out by hand, except where
// a test compares two conversions with each other.
const std::string kEtx = "\x03";

// The TEXT of the expected texts: 50 before 41, as ezdxf writes them.
std::string TextRecord(std::string_view label = "A B") {
  return Groups({{0, "TEXT"}, {5, "2E"}, {8, "0"}, {10, "10"}, {20, "20"}, {30, "0"},
                 {40, "2.5"}, {1, label}, {50, "30"}, {41, "0.7"}});
}

// The coordinates in the POLYLINE record itself are not a vertex and must not show in the output.
// Flag 1 closes the figure, so the first vertex is expected again at the end.
std::string ClosedPolyline(std::string_view eol = "\r\n") {
  return Groups({{0, "POLYLINE"}, {5, "2F"}, {8, "CUT"}, {66, "1"}, {10, "0"}, {20, "0"},
                 {70, "1"}, {0, "VERTEX"}, {5, "31"}, {10, "10"}, {20, "20"},
                 {0, "VERTEX"}, {5, "32"}, {10, "0.7"}, {20, "1"},
                 {0, "VERTEX"}, {5, "33"}, {10, "5"}, {20, "5"}, {0, "SEQEND"}, {5, "34"}},
                eol);
}

std::string Eof(std::string_view eol = "\r\n") { return Groups({{0, "EOF"}}, eol); }

struct Case {
  Case(const char* n, std::string d, std::string h) : name(n), dxf(std::move(d)), hpgl(std::move(h)) {}
  // The scale comes before the HPGL in a case, though its member is declared last. The overload
  // without it keeps the default of 1.
  Case(const char* n, std::string d, int s, std::string h)
      : name(n), dxf(std::move(d)), hpgl(std::move(h)), scale(s) {}
  const char* name;
  std::string dxf;
  std::string hpgl;
  int scale = 1;
};

void ExpectAll(const std::vector<Case>& cases) {
  // EXPECT rather than ASSERT lets the remaining cases run after a mismatch, and the case name
  // tells which row failed.
  for (const Case& c : cases) EXPECT_EQ(Hpgl(c.dxf, c.scale), c.hpgl) << c.name;
}

TEST(Ovrin, GivesTheExpectedTexts) {
  // Cosine and sine of the label's 30 degrees. Scaling leaves the direction alone, so the same
  // string serves both scales.
  const std::string di = "DI0.866025,0.500000;";
  // One drawing unit is 40 plotter units, so 10,20 becomes 400,800. Label height 2.5 gives 2.5 /
  // 10 = 0.25, and its width is 0.25 * 0.7 = 0.175. The vertex at 0.7 expects 27 although 0.7 * 40
  // is 28 on paper: the binary result must land just below 28 and be cut, not rounded. Reordering
  // the arithmetic can therefore change these texts.
  ExpectAll({
      {"header only",
       Groups({{0, "SECTION"}, {2, "HEADER"}, {0, "ENDSEC"}, {0, "EOF"}}), 1, "IN;PG;"},
      {"text", TextRecord() + Eof(), 1, di + "SI0.175000,0.250000;PU400,800;LBA B" + kEtx + "PG;"},
      {"text at scale 2", TextRecord() + Eof(), 2,
       di + "SI0.350000,0.500000;PU800,1600;LBA B" + kEtx + "PG;"},
      {"closed polyline", ClosedPolyline() + Eof(), 1, "PU400,800;PD27,40,200,200,400,800;PG;"},
      {"closed polyline, LF only", ClosedPolyline("\n") + Eof("\n"), 1,
       "PU400,800;PD27,40,200,200,400,800;PG;"},
      {"polyline at scale 2", ClosedPolyline() + Eof(), 2, "PU800,1600;PD55,80,400,400,800,1600;PG;"},
  });
}

TEST(Ovrin, ResultContract) {
  RecordingNotifier notifier;
  std::vector<char> out(64, 'x');
  // A value no conversion here would give, so the check below shows that an empty text leaves the
  // size unset.
  std::size_t needed = 12345;
  // Empty text (and no text at all): 0, one message, nothing written.
  EXPECT_EQ(RunOvrin("", out.data(), 1, out.size(), &needed, notifier), 0);
  EXPECT_EQ(RunOvrin(nullptr, out.data(), 1, out.size(), &needed, notifier), 0);
  EXPECT_EQ(notifier.messages, std::vector<std::string>(2, std::string(kOvrinEmptyText)));
  EXPECT_EQ(notifier.messages[0], "文件为空，请重新打开文件！");
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](char c) { return c == 'x'; }));
  EXPECT_EQ(needed, 12345u);

  const std::string dxf = TextRecord() + Eof();
  const std::string hpgl = Hpgl(dxf);
  // The needed size counts the terminating NUL as well as the HPGL.
  const std::size_t size = hpgl.size() + 1;
  // The rows surround the exact size: one byte short fails, the exact size succeeds. A null buffer
  // fails even when the stated capacity is ample.
  struct {
    std::size_t capacity;
    bool nullOut;
    int result;
  } const cases[] = {
      {5, false, -1}, {0, true, -1}, {0, false, -1}, {size - 1, false, -1},
      {size, false, 1}, {size + 10, false, 1}, {size + 10, true, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.capacity);
    // The spare 16 bytes hold the largest capacity tried, size + 10, and let a write beyond the
    // text show up as a changed 'x'.
    std::vector<char> buf(size + 16, 'x');
    // Cleared on each round, so a size left over from the round before can't satisfy the check.
    needed = 0;
    const int r = RunOvrin(dxf.c_str(), c.nullOut ? nullptr : buf.data(), 1, c.capacity, &needed,
                           notifier);
    EXPECT_EQ(r, c.result);
    EXPECT_EQ(needed, size);
    // How many leading bytes may have changed: none without a usable buffer, the text and its NUL
    // on success, otherwise just one NUL that leaves an empty string.
    const std::size_t written = c.nullOut || c.capacity == 0 ? 0 : r == 1 ? size : 1;
    if (r == 1) {
      EXPECT_EQ(std::string(buf.data()), hpgl);
    }
    if (r == -1 && written == 1) {
      EXPECT_EQ(buf[0], '\0');
    }
    EXPECT_TRUE(std::all_of(buf.begin() + static_cast<std::ptrdiff_t>(written), buf.end(),
                            [](char ch) { return ch == 'x'; }));
  }
  // needed is optional; a text that converts to nothing still succeeds.
  EXPECT_EQ(RunOvrin("junk", nullptr, 1, 0, nullptr, notifier), -1);
  // Empty HPGL still needs one byte for its NUL, so capacity 0 gives -1 above and capacity 1
  // succeeds.
  char one[1] = {'x'};
  EXPECT_EQ(RunOvrin("junk", one, 1, sizeof one, nullptr, notifier), 1);
  EXPECT_EQ(one[0], '\0');
  // Still the two messages from the empty texts: a buffer that is too small is reported by the
  // result alone.
  EXPECT_EQ(notifier.messages.size(), 2u);
}

// Record and section names count only as the values of their groups; codes may carry blanks.
TEST(Ovrin, ReadsGroupsNotLooseLines) {
  const std::string header = Groups({{0, "SECTION"}, {2, "HEADER"}});
  // Lines are taken strictly in pairs. The text x, 0, EOF, 0, 0, EOF reads as (x, 0), (EOF, 0),
  // (0, EOF) and gives a single PG; a search for loose lines would stop at the first EOF. Likewise
  // the TABLE's own name LAYER selects no pen, while the two LAYER records give one SP1 each.
  ExpectAll({
      {"codes without blanks", "0\nSECTION\n2\nHEADER\n0\nEOF\n", "IN;PG;"},
      {"codes with blanks and tabs on both sides", " 0 \nSECTION\n\t2\nHEADER\n0  \nEOF\n",
       "IN;PG;"},
      {"a record name as the value of another group",
       Groups({{1, "TEXT"}, {8, "POLYLINE"}, {2, "SECTION"}, {3, "EOF"}, {0, "LINE"},
               {8, "TEXT"}, {10, "1"}, {20, "2"}}),
       ""},
      {"HEADER only right after SECTION",
       Groups({{0, "SECTION"}, {5, "1"}, {2, "HEADER"}, {0, "ENDSEC"}, {2, "HEADER"}}), ""},
      {"the section name of another section", Groups({{0, "SECTION"}, {2, "ENTITIES"}}), ""},
      {"a layer named TEXT in R12 tables",
       Groups({{0, "TABLE"}, {2, "LAYER"}, {70, "2"}, {0, "LAYER"}, {2, "TEXT"}, {70, "0"},
               {0, "LAYER"}, {2, "POLYLINE"}, {70, "0"}, {0, "ENDTAB"}}),
       "SP1;SP1;"},
      {"a layer record with a handle first", Groups({{0, "LAYER"}, {5, "10"}, {2, "CUT"}}), ""},
      {"a label that reads like a code line",
       Groups({{0, "TEXT"}, {1, "  0"}, {40, "10"}, {0, "EOF"}}),
       "DI1.000000,0.000000;SI1.000000,1.000000;PU0,0;LB  0" + kEtx + "PG;"},
      {"a code line that is no number", "x\n0\nEOF\n0\n0\nEOF\n", "PG;"},
      {"entities inside a block definition",
       Groups({{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {2, "P"}, {10, "9"}, {20, "9"},
               {0, "POLYLINE"}, {10, "9"}, {20, "9"}, {0, "VERTEX"}, {10, "1"}, {20, "1"},
               {0, "VERTEX"}, {10, "2"}, {20, "1"}, {0, "SEQEND"}, {0, "ENDBLK"}}),
       "PU40,40;PD80,40;"},
      {"a code without its value line", "  0\nEOF\n  0", "PG;"},
  });
}

TEST(Ovrin, EveryLineEndReadsTheSame) {
  const std::string crlf = Groups({{0, "SECTION"}, {2, "HEADER"}, {0, "ENDSEC"}}) + TextRecord() +
                           ClosedPolyline() + Eof();
  const std::string expected = Hpgl(crlf);
  // Guards the comparisons below, which would also pass if every variant failed in the same way.
  ASSERT_EQ(expected.substr(0, 3), "IN;");
  auto replaced = [&](std::string_view by) {
    std::string s;
    for (std::size_t i = 0; i < crlf.size(); ++i) {
      if (crlf.compare(i, 2, "\r\n") == 0) {
        s += by;
        // Skips the LF of the pair; the loop's own step passes the CR.
        ++i;
      } else {
        s += crlf[i];
      }
    }
    return s;
  };
  EXPECT_EQ(Hpgl(replaced("\n")), expected);
  EXPECT_EQ(Hpgl(replaced("\r")), expected);
  std::string noLastEnd = crlf;
  // Drops the final CR LF, so the value EOF ends with the text itself.
  noLastEnd.resize(noLastEnd.size() - 2);
  EXPECT_EQ(Hpgl(noLastEnd), expected);
  // An empty line is an empty value: the label is empty and the walk stays in step.
  EXPECT_EQ(Hpgl("0\nTEXT\n1\n\n40\n10\n0\nEOF\n"),
            "DI1.000000,0.000000;SI1.000000,1.000000;PU0,0;LB" + kEtx + "PG;");
}

std::string Polyline(std::string_view flags, std::initializer_list<std::pair<const char*, const char*>> pts,
                     bool seqend = true) {
  // A header point of 100,100 would show as 4000,4000 if it were mistaken for a vertex.
  std::string s = Groups({{0, "POLYLINE"}, {8, "0"}, {66, "1"}, {10, "100"}, {20, "100"}});
  // Empty flags leave group 70 out altogether, which differs from writing it as 0.
  if (!flags.empty()) s += Groups({{70, flags}});
  // Each vertex carries its own group 70 of 0, which must not clear the closed flag read from the
  // POLYLINE record.
  for (const auto& [x, y] : pts) s += Groups({{0, "VERTEX"}, {8, "0"}, {10, x}, {20, y}, {70, "0"}});
  if (seqend) s += Groups({{0, "SEQEND"}, {8, "0"}});
  return s;
}

TEST(Ovrin, PolylinesGiveEveryVertexInOrder) {
  // Only the lowest flag bit closes: 129 is 128 + 1 and 9 is 8 + 1, while 128 lacks it. Truncation
  // toward zero makes -0.7 come out as -27, where rounding down would give -28. The vertex without
  // values must not inherit 1,2 from the polyline before it.
  ExpectAll({
      {"open, no flags", Polyline("", {{"1", "2"}, {"3", "4"}, {"5", "6"}}),
       "PU40,80;PD120,160,200,240;"},
      {"flags 0", Polyline("0", {{"1", "2"}, {"3", "4"}}), "PU40,80;PD120,160;"},
      {"flags 129 close it", Polyline("129", {{"1", "2"}, {"3", "4"}}), "PU40,80;PD120,160,40,80;"},
      {"flags 9 close it", Polyline("9", {{"1", "2"}, {"3", "4"}}), "PU40,80;PD120,160,40,80;"},
      {"flags 128 leave it open", Polyline("128", {{"1", "2"}, {"3", "4"}}), "PU40,80;PD120,160;"},
      {"negative values truncate toward zero", Polyline("", {{"-0.7", "-1"}, {"0.7", "2"}}),
       "PU-27,-40;PD27,80;"},
      {"one vertex", Polyline("", {{"1", "2"}}), "PU40,80;"},
      {"one vertex, closed", Polyline("1", {{"1", "2"}}), "PU40,80;PD40,80;"},
      {"no vertex", Polyline("1", {}), ""},
      {"a vertex without its values is at 0,0", Polyline("", {{"1", "2"}}) +
           Groups({{0, "POLYLINE"}, {0, "VERTEX"}, {0, "VERTEX"}, {10, "1"}, {0, "SEQEND"}}),
       "PU40,80;PU0,0;PD40,0;"},
      {"ended by another record without SEQEND",
       Polyline("1", {{"1", "2"}, {"3", "4"}}, false) + Groups({{0, "EOF"}}),
       "PU40,80;PD120,160,40,80;PG;"},
      {"ended by the end of the text", Polyline("", {{"1", "2"}, {"3", "4"}}, false),
       "PU40,80;PD120,160;"},
  });
}

// Adds no closing record, so the label has to be given out when the next record starts or the text
// ends.
std::string Text(std::initializer_list<std::pair<int, std::string_view>> groups) {
  std::string s = Groups({{0, "TEXT"}});
  s += Groups(groups);
  return s;
}

TEST(Ovrin, LabelsReadEveryGroupOfTheirRecord) {
  // Groups 41 and 50 may precede 40, so the size can be worked out only once the record is
  // complete. ETX ends a label in HPGL; one kept inside the text would let PU9,9 run as a command.
  // The literal is split before B because B is a hex digit and would join the escape. A number is
  // read as far as it goes: 2x counts as 2 and gives 80.
  ExpectAll({
      {"defaults: angle 0, width factor 1", Text({{1, "x"}, {40, "5"}}), 1,
       "DI1.000000,0.000000;SI0.500000,0.500000;PU0,0;LBx" + kEtx},
      {"each text starts afresh",
       Text({{41, "2"}, {50, "90"}, {10, "1"}, {40, "10"}, {1, "a"}}) + Text({{40, "10"}, {1, "b"}}),
       1,
       "DI0.000000,1.000000;SI2.000000,1.000000;PU40,0;LBa" + kEtx +
           "DI1.000000,0.000000;SI1.000000,1.000000;PU0,0;LBb" + kEtx},
      {"the angle is in degrees", Text({{50, "180"}, {40, "1"}}), 1,
       "DI-1.000000,0.000000;SI0.100000,0.100000;PU0,0;LB" + kEtx},
      {"position truncated like vertices", Text({{10, "0.7"}, {20, "-0.7"}, {40, "1"}}), 3,
       "DI1.000000,0.000000;SI0.300000,0.300000;PU83,-83;LB" + kEtx},
      {"blanks and GBK bytes are the label's own", Text({{1, "  \xb2\xe2 \xca\xd4  "}}), 1,
       "DI1.000000,0.000000;SI0.000000,0.000000;PU0,0;LB  \xb2\xe2 \xca\xd4  " + kEtx},
      {"an ETX inside the text is dropped", Text({{1, "A\x03PU9,9;\x03" "B"}}), 1,
       "DI1.000000,0.000000;SI0.000000,0.000000;PU0,0;LBAPU9,9;B" + kEtx},
      {"the last group 1 counts", Text({{1, "first"}, {1, "second"}}), 1,
       "DI1.000000,0.000000;SI0.000000,0.000000;PU0,0;LBsecond" + kEtx},
      {"a non-number reads as 0", Text({{10, "abc"}, {20, "2x"}, {40, "-"}}), 1,
       "DI1.000000,0.000000;SI0.000000,0.000000;PU0,80;LB" + kEtx},
  });
}

// A value that is not finite or leaves the 32-bit range skips its vertex or its label, and the
// walk goes on with the next.
TEST(Ovrin, ValuesOutsideThePlotterRangeSkipTheirVertexOrLabel) {
  // A good label after the bad one shows that the walk continues and carries nothing over.
  const std::string next = Text({{1, "next"}});
  const std::string nextHpgl = "DI1.000000,0.000000;SI0.000000,0.000000;PU0,0;LBnext" + kEtx;
  // The limit falls between 53687091 * 40 = 2147483640, which fits, and 53687092 * 40 =
  // 2147483680, which doesn't. Scale counts too: 30000000 * 80 is 2400000000. When the first
  // vertex is skipped, the pen goes up to the first one kept, and a closed figure returns there,
  // here 40,80.
  ExpectAll({
      {"vertex x too large for a double", Polyline("1", {{"1e400", "1"}, {"1", "2"}, {"3", "4"}}), 1,
       "PU40,80;PD120,160,40,80;"},
      {"vertex beyond 32 bits", Polyline("", {{"1", "2"}, {"1", "53687092"}, {"3", "4"}}), 1,
       "PU40,80;PD120,160;"},
      {"vertex within 32 bits", Polyline("", {{"1", "53687091"}}), 1, "PU40,2147483640;"},
      {"vertex beyond 32 bits by the scale", Polyline("", {{"1", "2"}, {"30000000", "0"}}), 2,
       "PU80,160;"},
      {"label position", Text({{10, "-53687092"}, {1, "lost"}}) + next, 1, nextHpgl},
      {"label position at a large scale", Text({{20, "1"}, {1, "lost"}}) + next, 2147483647,
       nextHpgl},
      {"label height", Text({{40, "1e400"}, {1, "lost"}}) + next, 1, nextHpgl},
      {"label height beyond 32 bits", Text({{40, "3e10"}, {1, "lost"}}) + next, 1, nextHpgl},
      {"label width", Text({{40, "1"}, {41, "1e308"}, {1, "lost"}}) + next, 1, nextHpgl},
      {"label angle", Text({{50, "1e400"}, {1, "lost"}}) + next, 1, nextHpgl},
  });
}

}  // namespace
