// SHX font files in memory: recognising shape fonts, Unicode shape fonts and big fonts, reading
// their index, and a cache by path, size and modification time. A whole file is kept once
// read, so every later shape fetch is a bounded slice of memory rather than a disk read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tesmar {

enum FontKind : int { kNoFont = 0, kShapeFont = 1, kBigFont = 2, kUnicodeFont = 3 };

struct ShapeSpan {
  const unsigned char* bytes = nullptr;
  std::size_t size = 0;
};

struct FontData {
  std::vector<unsigned char> bytes;
  int kind = kNoFont;  // what the file probed as
  int above = 0;
  int below = 0;
  int largestLength = 0;
  bool indexComplete = false;  // false when the index ended early (a truncated file)
  // Code -> offset and length; offset 0 means no such code. 256 entries for shape and Unicode
  // fonts, 65536 for big fonts.
  std::vector<std::uint32_t> offsets;
  std::vector<std::uint16_t> lengths;

  // The shape's bytes, never reaching past its own length or the end of the file.
  bool Find(unsigned code, ShapeSpan& out) const;
};

// Recognises and indexes a font from its bytes. Never reads outside them.
std::shared_ptr<const FontData> ParseFont(std::vector<unsigned char> bytes);

// The font at path, from the cache when the file's size and modification time are unchanged.
// Null when the file cannot be read.
std::shared_ptr<const FontData> LoadFontFile(const std::string& path);

// Drops every cached font (tests use it to count real loads).
void ClearFontCache();
// How many times a file was read and parsed since the process started.
long FontFileReads();

}  // namespace tesmar
