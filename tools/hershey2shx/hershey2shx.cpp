// Converts a Hershey stroke font (.jhf) into an SHX shape font for codes 32 to 126, so that the
// program has a free "English.shx" of its own. Each glyph becomes pen-up moves and code-9
// vector lists; the font-info shape gives the cap height above the baseline and the descent.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Glyph {
  int left = 0, right = 0;
  std::vector<std::vector<std::pair<int, int>>> strokes;  // Hershey coordinates, y down
};

// The .jhf layout: 5 columns of number, 3 of vertex count (margins included), then the vertex
// pairs as letters offset from 'R'; " R" lifts the pen. Line breaks inside a glyph are ignored.
bool ReadJhf(const std::string& text, std::vector<Glyph>& out) {
  std::size_t i = 0;
  auto next = [&](char& c) {
    while (i < text.size() && (text[i] == '\n' || text[i] == '\r')) ++i;
    if (i >= text.size()) return false;
    c = text[i++];
    return true;
  };
  while (true) {
    while (i < text.size() && (text[i] == '\n' || text[i] == '\r')) ++i;
    if (i >= text.size()) return true;
    std::string head;
    for (int k = 0; k < 8; ++k) {
      char c;
      if (!next(c)) return false;
      head += c;
    }
    const int pairs = std::stoi(head.substr(5, 3));
    Glyph g;
    std::vector<std::pair<int, int>> stroke;
    for (int k = 0; k < pairs; ++k) {
      char a, b;
      if (!next(a) || !next(b)) return false;
      if (k == 0) {
        g.left = a - 'R';
        g.right = b - 'R';
      } else if (a == ' ' && b == 'R') {
        if (!stroke.empty()) g.strokes.push_back(stroke);
        stroke.clear();
      } else {
        stroke.emplace_back(a - 'R', b - 'R');
      }
    }
    if (!stroke.empty()) g.strokes.push_back(stroke);
    out.push_back(g);
  }
}

void Put16(std::string& s, unsigned v) {
  s += char(v & 0xff);
  s += char((v >> 8) & 0xff);
}

// Cap height and baseline of the Hershey Roman sets: capitals run from y = -12 to y = 9.
constexpr int kBaseline = 9;
constexpr int kAbove = 21;
constexpr int kBelow = 7;

std::string ShapeOf(const Glyph& g) {
  std::string s(1, '\0');  // empty name
  s += char(2);
  int cx = 0, cy = 0;
  auto move = [&](int x, int y, bool code8) {
    const int dx = x - cx, dy = y - cy;
    if (dx == 0 && dy == 0) return;
    if (code8) s += char(8);
    s += char(static_cast<signed char>(dx));
    s += char(static_cast<signed char>(dy));
    cx = x;
    cy = y;
  };
  for (const auto& stroke : g.strokes) {
    if (stroke.size() < 2) continue;
    move(stroke[0].first - g.left, kBaseline - stroke[0].second, true);
    s += char(1);
    s += char(9);
    for (std::size_t k = 1; k < stroke.size(); ++k)
      move(stroke[k].first - g.left, kBaseline - stroke[k].second, false);
    s += char(0);
    s += char(0);
    s += char(2);
  }
  move(g.right - g.left, 0, true);
  s += char(0);
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: hershey2shx FONT.jhf OUT.shx\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<Glyph> glyphs;
  if (!in.good() && !in.eof()) return 1;
  if (!ReadJhf(text, glyphs) || glyphs.size() < 95) {
    std::fprintf(stderr, "hershey2shx: %s is not a complete Hershey font\n", argv[1]);
    return 1;
  }
  std::vector<std::pair<unsigned, std::string>> shapes;
  std::string info = "Hershey simplex";
  info += '\0';
  info += char(kAbove);
  info += char(kBelow);
  info += char(0);  // modes: horizontal only
  info += char(0);
  shapes.emplace_back(0, info);
  for (unsigned code = 32; code <= 126; ++code)
    shapes.emplace_back(code, ShapeOf(glyphs[code - 32]));

  std::string out = "shape font 1.0\r\n\x1a";
  out.resize(24, '\0');
  Put16(out, 32);
  Put16(out, 126);
  Put16(out, unsigned(shapes.size()));
  for (const auto& [code, bytes] : shapes) {
    Put16(out, code);
    Put16(out, unsigned(bytes.size()));
  }
  for (const auto& sh : shapes) out += sh.second;
  std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
  file.write(out.data(), std::streamsize(out.size()));
  return file.good() ? 0 : 1;
}
