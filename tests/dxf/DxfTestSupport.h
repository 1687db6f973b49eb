// Helpers of the DXF importer tests: a recording message sink, a converter call that returns
// the HPGL as a string, small DXF drawings built from entity texts, and a reader of the
// polylines in the HPGL text for the geometry checks.
#pragma once

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/RecordingMessages.h"
#include "model/dxf/DxfImport.h"

using RecordingSink = RecordingMessages;

struct Converted {
  DxfResult result;
  std::string hpgl;
  bool guardIntact = true;
};

// Converts into a buffer of the given capacity followed by guard bytes that must stay untouched.
inline Converted Convert(std::string_view dxf, std::size_t capacity = kDxfTextBufferSize) {
  constexpr std::size_t kGuard = 64;
  static std::vector<char> buffer;  // kept between calls: the document's buffer is 9.5 MB
  if (buffer.size() < capacity + kGuard) buffer.resize(capacity + kGuard);
  const auto guard = buffer.begin() + static_cast<std::ptrdiff_t>(capacity);
  std::fill(guard, guard + kGuard, '\x7f');
  Converted c;
  c.result = DxfToHpgl(dxf, buffer.data(), capacity);
  c.hpgl.assign(buffer.data(), static_cast<std::size_t>(c.result.length));
  c.guardIntact = std::all_of(guard, guard + kGuard, [](char b) { return b == '\x7f'; });
  return c;
}

// A drawing of the given version: HEADER, BLOCKS (the given block texts) and ENTITIES.
inline std::string Drawing(std::string_view version, std::string_view entities,
                           std::string_view blocks = "") {
  std::string s = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\n";
  s += version;
  s += "\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n";
  s += blocks;
  s += "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
  s += entities;
  s += "0\nENDSEC\n0\nEOF\n";
  return s;
}

// The HPGL of a drawing without its frame "IN;PA;" ... "PG;".
inline std::string Body(const std::string& hpgl) {
  std::string s = hpgl;
  if (s.starts_with("IN;PA;")) s.erase(0, 6);
  if (s.ends_with("PG;")) s.erase(s.size() - 3);
  return s;
}

struct Pt {
  double x, y;
};
using Polyline = std::vector<Pt>;

// Polylines of the HPGL text: each PU starts one; PD and ',' pairs continue it.
inline std::vector<Polyline> Polylines(std::string_view h) {
  std::vector<Polyline> out;
  std::size_t i = 0;
  auto number = [&](double& v) {
    auto [p, ec] = std::from_chars(h.data() + i, h.data() + h.size(), v);
    if (ec != std::errc()) return false;
    i = static_cast<std::size_t>(p - h.data());
    return true;
  };
  auto pairs = [&](Polyline& line) {
    for (;;) {
      double x, y;
      const std::size_t save = i;
      if (!number(x) || i >= h.size() || h[i] != ',') { i = save; return; }
      ++i;
      if (!number(y)) { i = save; return; }
      line.push_back({x, y});
      if (i < h.size() && h[i] == ',') ++i; else return;
    }
  };
  while (i + 1 < h.size()) {
    if (h[i] == 'P' && (h[i + 1] == 'U' || h[i + 1] == 'D')) {
      const bool up = h[i + 1] == 'U';
      i += 2;
      if (up || out.empty()) out.emplace_back();
      pairs(out.back());
    } else {
      ++i;
    }
  }
  return out;
}
