// Builds SHX fonts byte by byte for the tests, the fuzz seeds and the benchmarks: shape fonts,
// Unicode shape fonts and big fonts with escape ranges, laid out exactly as the loader reads
// them, so that a test can change one field and see the loader's answer.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace fontbuild {

struct Shape {
  unsigned code;
  std::string body;  // the code bytes after the name, without the final 0
};

inline void Put8(std::string& s, unsigned v) { s += char(v & 0xff); }
inline void Put16(std::string& s, unsigned v) {
  Put8(s, v);
  Put8(s, v >> 8);
}
inline void Put32(std::string& s, unsigned v) {
  Put16(s, v & 0xffff);
  Put16(s, v >> 16);
}
inline void Set16(std::string& s, std::size_t at, unsigned v) {
  s[at] = char(v & 0xff);
  s[at + 1] = char((v >> 8) & 0xff);
}

// A shape's bytes as stored: a name, its NUL, the body and the end-of-shape 0.
inline std::string Stored(const std::string& body, const std::string& name = "") {
  return name + std::string(1, '\0') + body + std::string(1, '\0');
}

// Name, NUL, above, below, modes, end.
inline std::string FontInfo(unsigned above, unsigned below, unsigned modes,
                            const std::string& name = "test font") {
  std::string s = name;
  s += '\0';
  Put8(s, above);
  Put8(s, below);
  Put8(s, modes);
  s += '\0';
  return s;
}

struct Metrics {
  unsigned above = 10;
  unsigned below = 2;
  unsigned modes = 0;
};

// Shape font: 28-byte header, N at 28, a 4-byte (code, length) index from 30, shapes in order.
inline std::string ShapeFont(const std::vector<Shape>& shapes, Metrics m = {}) {
  std::vector<std::pair<unsigned, std::string>> all{{0, FontInfo(m.above, m.below, m.modes)}};
  for (const auto& sh : shapes) all.emplace_back(sh.code, Stored(sh.body));
  std::string s = "test shapes 1.0\r\n\x1a";
  s.resize(28, '\0');
  Put16(s, unsigned(all.size()));
  for (const auto& [code, bytes] : all) {
    Put16(s, code);
    Put16(s, unsigned(bytes.size()));
  }
  for (const auto& a : all) s += a.second;
  return s;
}

// Unicode shape font: 25-byte header, N at 25, 0 at 27, info length at 29, info at 31, then
// (code, length, bytes) per shape.
inline std::string UnicodeFont(const std::vector<Shape>& shapes, Metrics m = {}) {
  const std::string info = FontInfo(m.above, m.below, m.modes);
  std::string s = "test unifont 1.0\r\n\x1a";
  s.resize(25, '\0');
  Put16(s, unsigned(shapes.size() + 1));
  Put16(s, 0);
  Put16(s, unsigned(info.size()));
  s += info;
  for (const auto& sh : shapes) {
    const std::string bytes = Stored(sh.body);
    Put16(s, sh.code);
    Put16(s, unsigned(bytes.size()));
    s += bytes;
  }
  return s;
}

// Big font: 27-byte header, N at 27, R at 29, R escape ranges, an 8-byte (code, length, offset)
// index, then the font-info shape and the shapes. Codes are written as little-endian numbers
// (first byte * 256 + second byte).
inline std::string BigFont(const std::vector<Shape>& shapes, Metrics m = {},
                           std::vector<std::pair<unsigned, unsigned>> ranges = {{0x81, 0xfe}}) {
  std::vector<std::pair<unsigned, std::string>> all{{0, FontInfo(m.above, m.below, m.modes)}};
  for (const auto& sh : shapes) all.emplace_back(sh.code, Stored(sh.body));
  std::string s = "test bigfont 1.0\r\n\x1a";
  s.resize(27, '\0');
  Put16(s, unsigned(all.size()));
  Put16(s, unsigned(ranges.size()));
  for (const auto& [lo, hi] : ranges) {
    Put16(s, lo);
    Put16(s, hi);
  }
  std::size_t offset = s.size() + 8 * all.size();
  for (const auto& [code, bytes] : all) {
    Put16(s, code);
    Put16(s, unsigned(bytes.size()));
    Put32(s, unsigned(offset));
    offset += bytes.size();
  }
  for (const auto& a : all) s += a.second;
  return s;
}

// A glyph of `strokes` diagonal vectors in short pen-down runs, `width` wide at most.
inline std::string ZigZag(int strokes, int width = 6) {
  std::string b;
  b += char(2);
  for (int i = 0; i < strokes; ++i) {
    if (i % 4 == 0) {
      b += char(2);
      b += char(8);
      b += char(i % 8 == 0 ? 0 : 1);
      b += char(0);
      b += char(1);
    }
    b += char(i % 2 ? 0x1E : 0x12);  // one unit up-right, one unit down-right
  }
  b += char(2);
  b += char(8);
  b += char(width);
  b += char(0);
  return b;
}

}  // namespace fontbuild
