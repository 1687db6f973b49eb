// Recognising and indexing font files: each probe field changed on its own, the index readers,
// truncated files, the cache and case-insensitive names.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "fontlib/FontPath.h"
#include "fontlib/ShapeFont.h"
#include "tests/fontlib/TestHelpers.h"
#include "tests/support/TempFolder.h"

using namespace fontbuild;
using namespace fonttest;
using tesmar::ParseFont;

namespace {

// Builds small fonts in memory, damages or cuts them, and checks what ParseFont recognises and
// which shapes Find returns. The later tests go up a level: the Load helper puts a parsed font
// into a layout's slot for its kind, LoadFontFile keeps parsed files in a cache shared by the
// whole process, and the path helpers turn a requested name into the one on disk. Byte offsets in
// the tests follow the layouts written by FontBuilder.h, so a change there must be carried over
// here.
const std::vector<Shape> kTwo{{'A', "\x02\x14"}, {'B', "\x02\x24"}};

// One damaged or intact font and the kind ParseFont must report for it; the name is printed when a
// row fails.
struct ProbeCase {
  const char* name;
  std::string bytes;
  int kind;
};

// Takes the font by value, so the intact original can serve the next row. The value is written low
// byte first, as the builder does.
std::string Patched(std::string s, std::size_t at, unsigned v16) {
  Set16(s, at, v16);
  return s;
}
// For the one-byte fields above, below and modes; Patched would overwrite the neighbouring byte
// too.
std::string Patched8(std::string s, std::size_t at, unsigned v) {
  s[at] = char(v);
  return s;
}

TEST(FontProbe, OneFieldAtATime) {
  const std::string shape = ShapeFont(kTwo);
  // The index has 3 entries, the font info and two shapes: 30 + 12 + 9 + 1 = 52. So above is at
  // 52, below at 53 and modes at 54.
  const std::size_t info = 30 + 4 * 3 + std::string("test font").size() + 1;  // above
  const std::string uni = UnicodeFont(kTwo);
  const std::string big = BigFont(kTwo);
  // 31 bytes of header and counts, one 4-byte range and three 8-byte entries, then the name and
  // its NUL: 31 + 4 + 24 + 10 = 69.
  const std::size_t bigInfo = 31 + 4 + 8 * 3 + std::string("test font").size() + 1;
  // Rows sit on both sides of a limit where there is one: modes 2 passes and 3 fails, below 10
  // passes against above 10 and 11 fails. In the big font, entry 0 starts at 35, with its length
  // at 37 and its 32-bit offset at 39, so clearing the offset takes two 16-bit patches.
  const std::vector<ProbeCase> cases = {
      {"shape font", shape, tesmar::kShapeFont},
      {"shape N = 0", Patched(shape, 28, 0), tesmar::kNoFont},
      {"shape entry 0 code not 0", Patched(shape, 30, 5), tesmar::kNoFont},
      {"shape modes 2", Patched8(shape, info + 2, 2), tesmar::kShapeFont},
      {"shape modes 3", Patched8(shape, info + 2, 3), tesmar::kNoFont},
      {"shape above below", Patched8(shape, info + 1, 11), tesmar::kNoFont},
      {"shape above equal below", Patched8(shape, info + 1, 10), tesmar::kShapeFont},
      {"shape above 0", Patched8(Patched8(shape, info + 1, 0), info, 0), tesmar::kNoFont},
      {"shape cut in its header", shape.substr(0, 29), tesmar::kNoFont},
      {"shape cut in its font info", shape.substr(0, info + 1), tesmar::kNoFont},
      {"unicode font", uni, tesmar::kUnicodeFont},
      {"unicode N = 0", Patched(uni, 25, 0), tesmar::kNoFont},
      {"unicode field at 27 not 0", Patched(uni, 27, 1), tesmar::kNoFont},
      {"unicode modes 3", Patched8(uni, 31 + 10 + 2, 3), tesmar::kNoFont},
      {"big font", big, tesmar::kBigFont},
      {"big N = 0", Patched(big, 27, 0), tesmar::kNoFont},
      {"big 0 ranges", Patched(big, 29, 0), tesmar::kNoFont},
      {"big 21 ranges", Patched(big, 29, 21), tesmar::kNoFont},
      {"big entry 0 code not 0", Patched(big, 35, 7), tesmar::kNoFont},
      {"big entry 0 offset 0", Patched(Patched(big, 39, 0), 41, 0), tesmar::kNoFont},
      {"big modes 3", Patched8(big, bigInfo + 2, 3), tesmar::kNoFont},
      {"big above 0 is accepted", Patched8(big, bigInfo, 0), tesmar::kBigFont},
      {"empty file", "", tesmar::kNoFont},
  };
  // Refused bytes still give an object, with kind kNoFont, so the result can be read without a
  // null check.
  for (const auto& c : cases) EXPECT_EQ(ParseFont(Bytes(c.bytes))->kind, c.kind) << c.name;
}

TEST(FontProbe, BigFontRangeCountLimits) {
  // The two ends of the accepted count; 0 and 21 are refused in the table above. With 20 ranges
  // the index moves from 35 to 31 + 80 = 111, so the reader has to work out its start from the
  // count.
  for (unsigned r : {1u, 20u}) {
    std::vector<std::pair<unsigned, unsigned>> ranges(r, {0x81, 0xfe});
    EXPECT_EQ(ParseFont(Bytes(BigFont(kTwo, {}, ranges)))->kind, tesmar::kBigFont) << r;
  }
}

TEST(FontIndex, ShapeFontSkipsWideCodesButKeepsOffsets) {
  // Code 300 does not fit in a byte and is left out, but its 5 stored bytes still lie between 'A'
  // and 'C'. If its length were not added, 'C' would start 5 bytes too early.
  const auto f =
      ParseFont(Bytes(ShapeFont({{'A', "\x02\x14"}, {300, "\x02\x44\x44"}, {'C', "\x02\x88"}})));
  tesmar::ShapeSpan a, c, wide;
  ASSERT_TRUE(f->Find('A', a));
  ASSERT_TRUE(f->Find('C', c));
  EXPECT_FALSE(f->Find(300, wide));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(c.bytes), c.size), Stored("\x02\x88"));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(a.bytes), a.size), Stored("\x02\x14"));
  // Leaving out a wide code does not count as an incomplete index.
  EXPECT_TRUE(f->indexComplete);
}

TEST(FontIndex, UnicodeAndBigFontsFindTheirShapes) {
  const auto u =
      ParseFont(Bytes(UnicodeFont({{'A', "\x02\x14"}, {0x4e00, "\x14"}, {'B', "\x24"}})));
  tesmar::ShapeSpan s;
  ASSERT_TRUE(u->Find('B', s));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.bytes), s.size), Stored("\x24"));
  // The low byte of 0x4e00 is 0. A table that cut codes to a byte would wrongly answer here.
  EXPECT_FALSE(u->Find(0x4e00 & 0xff, s));

  const auto b = ParseFont(Bytes(BigFont({{0xb0a1, "\x14"}, {0xd6d0, "\x24\x24"}}, {0, 0, 0})));
  // The font stores an above of 0, which a big font may do; it reads back as 8, so lengths can
  // still be divided by it.
  EXPECT_EQ(b->above, 8);
  ASSERT_TRUE(b->Find(0xd6d0, s));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.bytes), s.size), Stored("\x24\x24"));
  EXPECT_FALSE(b->Find(0xb0a2, s));
}

// Every cut of a valid font loads cleanly or not at all, and no shape reaches past the end.
TEST(FontIndex, TruncatedFontsFailCleanly) {
  for (const std::string& full : {ShapeFont(kTwo), UnicodeFont(kTwo), BigFont(kTwo)}) {
    for (std::size_t n = 0; n < full.size(); ++n) {
      const auto f = ParseFont(Bytes(full.substr(0, n)));
      for (unsigned code : {unsigned('A'), unsigned('B')}) {
        tesmar::ShapeSpan s;
        // Either answer is allowed for a cut font. When a shape is found, its span points into
        // f->bytes, so f has to stay alive while the span is used.
        if (f->Find(code, s)) {
          EXPECT_LE(s.bytes + s.size, f->bytes.data() + f->bytes.size());
        }
      }
    }
  }
}

TEST(FontSlots, KindsGoToTheirSlotsAndASecondLoadReplaces) {
  tesmar::CShapeTextLayout layout;
  int result = 0;
  ASSERT_TRUE(Load(layout, BigFont(kTwo), &result));
  // The result tells the kinds apart: 1 for a big font, 2 for a shape font.
  EXPECT_EQ(result, 1);
  EXPECT_EQ(layout.BigSlot().kind, tesmar::kBigFont);
  ASSERT_TRUE(Load(layout, ShapeFont(kTwo), &result));
  EXPECT_EQ(result, 2);
  EXPECT_EQ(layout.NormalSlot().kind, tesmar::kShapeFont);
  EXPECT_EQ(layout.BigSlot().kind, tesmar::kBigFont);  // untouched by the shape font
  ASSERT_TRUE(Load(layout, ShapeFont({{'Z', "\x14"}}, {20, 4, 0})));
  tesmar::CShapeGroup g;
  // 'A' came from the replaced font, so nothing of the old index may remain in the slot.
  EXPECT_EQ(layout.GetShape('A', tesmar::kNormalSlot, g), 0);
  EXPECT_EQ(layout.GetShape('Z', tesmar::kNormalSlot, g), 1);
  EXPECT_EQ(layout.NormalSlot().above, 20);
  EXPECT_FALSE(Load(layout, "not a font at all, just text"));
}

TEST(FontCache, ReadsAFileOnceUntilItChanges) {
  TempFolder dir;
  const std::string path = dir.File("Cached.shx");
  dir.Write("Cached.shx", ShapeFont(kTwo));
  tesmar::ClearFontCache();
  // The counter is a running total for the process, so the test compares differences rather than
  // absolute values.
  const long before = tesmar::FontFileReads();
  const auto a = tesmar::LoadFontFile(path);
  const auto b = tesmar::LoadFontFile(path);
  // Equal pointers: the second call hands out the same parsed font, not an equal copy.
  EXPECT_EQ(a, b);
  EXPECT_EQ(tesmar::FontFileReads() - before, 1);

  // Same size, new modification time: read again.
  struct timespec times[2] = {{1000, 0}, {1000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  const auto c = tesmar::LoadFontFile(path);
  EXPECT_EQ(tesmar::FontFileReads() - before, 2);
  // New size: read again, and the new content is what comes back.
  dir.Write("Cached.shx", ShapeFont({{'Q', "\x14"}}));
  ::utimensat(AT_FDCWD, path.c_str(), times, 0);
  // The time was set back to the same 1000 seconds after the rewrite, so the size alone, 55 bytes
  // instead of 64, must reveal the change.
  const auto d = tesmar::LoadFontFile(path);
  tesmar::ShapeSpan s;
  EXPECT_TRUE(d->Find('Q', s));
  EXPECT_EQ(tesmar::FontFileReads() - before, 3);
  // A file that cannot be read gives null, unlike unrecognised bytes, which ParseFont answers with
  // an object.
  EXPECT_EQ(tesmar::LoadFontFile(dir.File("missing.shx")), nullptr);
}

TEST(FontPath, NamesAreFoundWithoutRegardToCase) {
  TempFolder dir;
  std::filesystem::create_directory(dir.File("Fonts"));
  dir.Write("Fonts/ChineseSimp.SHX", "x");
  const std::string want = dir.File("Fonts/ChineseSimp.SHX");
  for (const char* asked :
       {"FONTS/chinesesimp.shx", "fonts/CHINESESIMP.SHX", "Fonts/ChineseSimp.SHX"})
    EXPECT_EQ(tesmar::ResolveNoCase(dir.File(asked)), want) << asked;
  // Without a match the path comes back exactly as asked, even though the folder part exists under
  // another case.
  EXPECT_EQ(tesmar::ResolveNoCase(dir.File("FONTS/other.shx")), dir.File("FONTS/other.shx"));
  // Backslashes become slashes, and the two parts are joined by exactly one separator, whether it
  // was at the end of the folder or the start of the name.
  EXPECT_EQ(tesmar::JoinFontPath("C:\\fonts\\", "a.shx"), "C:/fonts/a.shx");
  EXPECT_EQ(tesmar::JoinFontPath("/x/fonts", "\\English.shx"), "/x/fonts/English.shx");
}

}  // namespace
