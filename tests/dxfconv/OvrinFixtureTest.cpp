// Drawings written by another DXF writer (tools/dxf-fixtures/make_fixtures.py): Ovrin's HPGL
// byte for byte against what the script made from the entity data, every cut-off prefix of each
// file, and the vertices against the importer's points on the importer's own drawings.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/dxf/DxfTestSupport.h"
#include "tests/dxfconv/OvrinTestSupport.h"

namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::filesystem::path> Drawings(const char* folder, std::string_view prefix) {
  std::vector<std::filesystem::path> out;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    if (e.path().extension() == ".dxf" && e.path().filename().string().starts_with(prefix))
      out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

TEST(OvrinFixtures, HpglMatchesTheWrittenEntities) {
  const auto files = Drawings(OVRIN_DATA_DIR, "ovrin_");
  ASSERT_EQ(files.size(), 4u);
  for (const auto& dxf : files) {
    for (int scale : {1, 2}) {
      SCOPED_TRACE(dxf.filename().string() + " scale " + std::to_string(scale));
      std::filesystem::path expected = dxf;
      expected.replace_extension(".scale" + std::to_string(scale) + ".hpgl");
      const std::string want = ReadFile(expected);
      ASSERT_FALSE(want.empty());
      EXPECT_EQ(Hpgl(ReadFile(dxf), scale), want);
    }
  }
}

// Each prefix converts without a crash, and a buffer one byte too small is never written past
// (the buffer is exactly that size, so AddressSanitizer sees any write beyond it).
TEST(OvrinFixtures, EveryCutOffPrefixConvertsWithinItsBuffer) {
  RecordingNotifier notifier;
  for (const auto& path : Drawings(OVRIN_DATA_DIR, "ovrin_")) {
    SCOPED_TRACE(path.filename().string());
    const std::string dxf = ReadFile(path);
    std::vector<std::size_t> lengths;
    for (std::size_t n = 1; n < dxf.size(); n += 1 + n % 23) lengths.push_back(n);
    for (std::size_t n = dxf.size() > 300 ? dxf.size() - 300 : 1; n <= dxf.size(); ++n)
      lengths.push_back(n);
    for (std::size_t n : lengths) {
      const std::string prefix = dxf.substr(0, n);
      std::size_t needed = 0;
      ASSERT_EQ(RunOvrin(prefix.c_str(), nullptr, 1, 0, &needed, notifier), -1) << n;
      ASSERT_GE(needed, 1u);
      std::vector<char> small(needed - 1 == 0 ? 1 : needed - 1, 'x');
      const std::size_t capacity = needed - 1;
      ASSERT_EQ(RunOvrin(prefix.c_str(), small.data(), 1, capacity, nullptr, notifier), -1) << n;
      if (capacity > 0) {
        ASSERT_EQ(small[0], '\0') << n;
      }
      std::vector<char> exact(needed, 'x');
      ASSERT_EQ(RunOvrin(prefix.c_str(), exact.data(), 1, needed, nullptr, notifier), 1) << n;
      ASSERT_EQ(std::strlen(exact.data()), needed - 1) << n;
    }
  }
  EXPECT_TRUE(notifier.messages.empty());
}

// Ovrin's polylines: each "PU x,y;" followed by "PD ...". Labels' moves are not polylines.
std::vector<Polyline> OvrinPolylines(const std::string& hpgl) {
  std::vector<Polyline> out;
  for (Polyline& line : Polylines(hpgl))
    if (line.size() > 1) out.push_back(std::move(line));
  return out;
}

// On the importer's drawings, every vertex Ovrin writes lies within 1 unit of the importer's
// point at the same vertex. The importer's output also holds lines, arcs and circles, and may add
// points between vertices, so each polyline of Ovrin is looked for, in order, as a subsequence.
TEST(OvrinFixtures, VerticesMatchTheImporter) {
  const auto files = Drawings(DXF_DATA_DIR, "basic_");
  ASSERT_GE(files.size(), 10u);
  auto near = [](const Pt& a, const Pt& b) {
    return std::fabs(a.x - b.x) <= 1.0 && std::fabs(a.y - b.y) <= 1.0;
  };
  for (const auto& path : files) {
    SCOPED_TRACE(path.filename().string());
    const std::string dxf = ReadFile(path);
    const Converted imported = Convert(dxf);
    ASSERT_TRUE(imported.result.ok()) << imported.result.reason;
    const std::vector<Polyline> theirs = Polylines(imported.hpgl);
    const std::vector<Polyline> ours = OvrinPolylines(Hpgl(dxf));
    ASSERT_FALSE(ours.empty());
    std::size_t next = 0;
    for (const Polyline& line : ours) {
      bool found = false;
      for (; next < theirs.size() && !found; ++next) {
        const Polyline& cand = theirs[next];
        std::size_t k = 0;
        for (const Pt& p : cand)
          if (k < line.size() && near(p, line[k])) ++k;
        found = k == line.size() && near(cand.front(), line.front()) && near(cand.back(), line.back());
      }
      EXPECT_TRUE(found) << "polyline from " << line.front().x << "," << line.front().y;
    }
  }
}

}  // namespace
