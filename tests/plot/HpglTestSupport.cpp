// Element descriptions for the golden lists of the reader and writer tests.
#include "tests/plot/HpglTestSupport.h"

#include <cstdio>
#include <cstring>

#include "model/plot/ModelGlobals.h"
#include "settings/AppGlobals.h"
#include "model/plot/HpglWriter.h"

namespace {

// Turns parsed elements into short printable strings, runs the reader's two steps, and guards the
// globals they depend on. Describe picks the form by which of the element's three getters returns
// a pointer, passing free text through Bytes and sizes through Num, so that NULs and control bytes
// show up as \x codes in a failed comparison.
std::string Bytes(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c < 0x20 || c >= 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string Num(float v) {
  std::string s;
  AppendHpglFixed6(s, v);
  while (!s.empty() && s.back() == '0') s.pop_back();
  // The zeros stop at the point, so a text such as "10.000000" first becomes "10." and then "10",
  // keeping the zero that counts.
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

}  // namespace

std::string Describe(const CBRPattern& p) {
  std::string out;
  if (const CBRLine* l = p.GetLine()) {
    out = "L" + std::to_string(p.m_kind) + " " + l->m_command + " p" + std::to_string(l->m_pen) +
          " t" + std::to_string(l->m_lineType);
    for (const CBRCoordinate& c : l->m_points) out += " " + std::to_string(c.x) + "," + std::to_string(c.y);
  } else if (const CBRLBStr* b = p.GetLabel()) {
    out = "B" + std::to_string(p.m_kind) + " p" + std::to_string(b->m_pen) + " t" +
          Bytes(std::string(1, b->m_terminator)) + " o" + std::to_string(b->m_origin) + " lt" +
          std::to_string(b->m_lineType) + " si" + Num(b->m_width) + "," + Num(b->m_height) + " di" +
          Num(b->m_run) + "," + Num(b->m_rise) + " @" + std::to_string(b->m_position.x) + "," +
          std::to_string(b->m_position.y) + " '" + Bytes(b->m_text) + "'";
  } else if (const CBROtherStr* o = p.GetOther()) {
    out = "O" + std::to_string(p.m_kind) + " '" + Bytes(o->m_text) + "'";
  } else {
    out = "?" + std::to_string(p.m_kind);
  }
  return out;
}

std::vector<std::string> Describe(const PatternList& list) {
  std::vector<std::string> out;
  for (const CBRPattern& p : list) out.push_back(Describe(p));
  return out;
}

int ReadHpgl(CBRHPGLFile& file, const std::string& bytes, float xUnit, float yUnit) {
  std::string normalized;
  // The result can be ignored: for an empty text it is -1, but the output is empty too and gives
  // no elements.
  NormalizeText(bytes, normalized);
  return ParseCommands(file, normalized, xUnit, yUnit);
}

// The old values are saved before the defaults overwrite them.
ReaderGlobals::ReaderGlobals() : pageWidth_(g_pageWidth.load()) {
  std::memcpy(slots_, g_spSlotType, sizeof slots_);
  // The default tool slots: 1 draw, 2 kiss cut, 3 cut, 4 draw, 5..8 draw.
  const unsigned char defaults[9] = {0, 1, 0, 2, 1, 1, 1, 1, 1};
  std::memcpy(g_spSlotType, defaults, sizeof defaults);
  g_pageWidth = 0;
}

// Objects in nested scopes end in reverse order, so each one puts back what it found.
ReaderGlobals::~ReaderGlobals() {
  std::memcpy(g_spSlotType, slots_, sizeof slots_);
  g_pageWidth = pageWidth_;
}
