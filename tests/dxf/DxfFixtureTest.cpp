// Drawings written by another DXF writer (tools/dxf-fixtures/make_fixtures.py): the importer's
// geometry against the entity data the script recorded, and every cut-off prefix of each file.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/dxf/DxfTestSupport.h"

namespace {

// End points of one shape in plotter units, as they are compared directly with the points of the
// converted text.
struct Expected {
  bool closed;
  Pt start, end;
};

std::string ReadFile(const std::string& name) {
  std::ifstream in(std::string(DXF_DATA_DIR) + "/" + name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Reads geometry.txt as words: "file" and a name start a drawing, and each further word with four
// numbers is one shape of it.
std::map<std::string, std::vector<Expected>> Geometry() {
  std::map<std::string, std::vector<Expected>> files;
  std::istringstream in(ReadFile("geometry.txt"));
  std::string word, current;
  while (in >> word) {
    if (word == "file") {
      in >> current;
      // Creates the entry even when no shape follows, so that the tests still visit the drawing.
      files[current];
      continue;
    }
    // Any word other than "closed" counts as an open shape.
    Expected e{word == "closed", {}, {}};
    in >> e.start.x >> e.start.y >> e.end.x >> e.end.y;
    files[current].push_back(e);
  }
  return files;
}

TEST(DxfFixtures, GeometryMatchesTheWrittenEntities) {
  const auto files = Geometry();
  ASSERT_FALSE(files.empty());
  for (const auto& [name, shapes] : files) {
    SCOPED_TRACE(name);
    const std::string dxf = ReadFile(name);
    ASSERT_FALSE(dxf.empty());
    const Converted out = Convert(dxf);
    ASSERT_TRUE(out.result.ok()) << out.result.reason;
    const std::vector<Polyline> lines = Polylines(out.hpgl);
    // Shapes and polylines are paired by position, so the counts must agree before the loop
    // indexes both.
    ASSERT_EQ(lines.size(), shapes.size());
    for (std::size_t i = 0; i < shapes.size(); ++i) {
      SCOPED_TRACE(i);
      ASSERT_FALSE(lines[i].empty());
      const Pt& first = lines[i].front();
      const Pt& last = lines[i].back();
      EXPECT_NEAR(first.x, shapes[i].start.x, 1.0);
      EXPECT_NEAR(first.y, shapes[i].start.y, 1.0);
      EXPECT_NEAR(last.x, shapes[i].end.x, 1.0);
      EXPECT_NEAR(last.y, shapes[i].end.y, 1.0);
      if (shapes[i].closed) {
        // Both points come from the same output, so closure is held to 0.01 instead of the one
        // unit allowed against the recorded data.
        EXPECT_NEAR(last.x, first.x, 0.01);
        EXPECT_NEAR(last.y, first.y, 0.01);
      }
    }
  }
}

TEST(DxfFixtures, CrLfAndLfGiveTheSameDrawing) {
  EXPECT_EQ(Convert(ReadFile("basic_r2000_crlf.dxf")).hpgl, Convert(ReadFile("basic_r2000.dxf")).hpgl);
}

TEST(DxfFixtures, EveryCutOffPrefixFailsCleanly) {
  RecordingSink quiet;
  for (const auto& entry : Geometry()) {
    const std::string& name = entry.first;
    SCOPED_TRACE(name);
    const std::string dxf = ReadFile(name);
    const std::size_t eof = dxf.rfind("EOF");
    ASSERT_NE(eof, std::string::npos);
    // A sample through the file, and every length around its end.
    std::vector<std::size_t> lengths;
    // The step exceeds size / 400, which keeps the sample to 400 lengths at most; a file of 40000
    // bytes is cut every 101 bytes.
    for (std::size_t n = 0; n < dxf.size(); n += 1 + dxf.size() / 400) lengths.push_back(n);
    // The test against 40 keeps the unsigned subtraction from wrapping round in a very short file.
    for (std::size_t n = eof > 40 ? eof - 40 : 0; n <= dxf.size(); ++n) lengths.push_back(n);
    for (std::size_t n : lengths) {
      const Converted out = Convert(std::string_view(dxf).substr(0, n), 1 << 20);
      ASSERT_TRUE(out.guardIntact) << n;
      // Below eof + 3 the word EOF is incomplete and conversion must fail. From there on only the
      // bytes after it are cut, so just the guard is checked.
      if (n < eof + 3) {
        ASSERT_FALSE(out.result.ok()) << n;
      }
    }
  }
}

}  // namespace
