// The HPGL reader. One pass over the bytes for NormalizeText, one pass over the normalised text
// for ParseCommands; every search is bounded by the text's length, numbers saturate at 32 bits,
// and parameters are read in place without copies, because plot files run to megabytes.
#include "model/plot/HpglReader.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "model/plot/ModelGlobals.h"
#include "settings/AppGlobals.h"

namespace {

enum Mnemonic : int {
  kDF = 10, kIN, kIP, kSC, kIW, kRO, kPG, kPU, kPD, kPA, kPR, kFT, kLT, kPW, kSM,
  kSP, kCS, kCA, kSS, kSA, kDT, kLB, kDI, kDR, kCP, kSI, kSR, kSL, kUC, kLO,
};

constexpr const char* kMnemonics[] = {"DF", "IN", "IP", "SC", "IW", "RO", "PG", "PU", "PD", "PA",
                                      "PR", "FT", "LT", "PW", "SM", "SP", "CS", "CA", "SS", "SA",
                                      "DT", "LB", "DI", "DR", "CP", "SI", "SR", "SL", "UC", "LO"};

// 26 x 26 letters: table index + 10, or -1.
// Byte classes of NormalizeText's parameter copy.
enum ByteClass : unsigned char { kCopy = 0, kDrop = 1, kStop = 2 };

struct MnemonicTable {
  signed char code[26 * 26];
  bool commandLetter[256];
  unsigned char byteClass[256];
  constexpr MnemonicTable() : code(), commandLetter(), byteClass() {
    byteClass[static_cast<unsigned char>(' ')] = kDrop;
    byteClass[static_cast<unsigned char>('\r')] = kDrop;
    byteClass[static_cast<unsigned char>('\n')] = kDrop;
    for (int c = 'A'; c <= 'Z'; ++c) byteClass[c] = kStop;
    for (int i = 0; i < 26 * 26; ++i) code[i] = -1;
    for (int i = 0; i < 30; ++i) {
      const char* m = kMnemonics[i];
      code[(m[0] - 'A') * 26 + (m[1] - 'A')] = static_cast<signed char>(i + 10);
      commandLetter[static_cast<unsigned char>(m[0])] = true;
    }
  }
};
constexpr MnemonicTable kTable;

inline bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsCommandLetter(char c) { return kTable.commandLetter[static_cast<unsigned char>(c)]; }
inline bool IsBlankOrEol(char c) { return c == ' ' || c == '\r' || c == '\n'; }

inline int32_t Saturate(int64_t v) {
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

std::size_t NextUpper(std::string_view text, std::size_t from) {
  while (from < text.size() && !IsUpper(text[from])) ++from;
  return from;
}

// Calls f(field) for every non-empty ','-separated field of params.
template <typename F>
void ForEachField(std::string_view params, F&& f) {
  std::size_t i = 0;
  const std::size_t n = params.size();
  while (i < n) {
    std::size_t e = i;
    while (e < n && params[e] != ',') ++e;
    if (e > i) f(params.substr(i, e - i));
    i = e + 1;
  }
}

// A decimal float parameter, 0 for text that is no finite number. Never locale-dependent.
float ParseFloat(std::string_view field) {
  if (!field.empty() && field[0] == '+') field.remove_prefix(1);
  std::size_t k = (!field.empty() && field[0] == '-') ? 1 : 0;
  if (k >= field.size() || !(IsDigit(field[k]) || field[k] == '.')) return 0.0f;
  float value = 0.0f;
  auto [ptr, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
  (void)ptr;
  if (ec != std::errc() || !std::isfinite(value)) return 0.0f;
  return value;
}

// Up to `max` float values of the parameters; the count read.
int ReadFloats(std::string_view params, float* out, int max) {
  int count = 0;
  ForEachField(params, [&](std::string_view f) {
    if (count < max) out[count++] = ParseFloat(f);
  });
  return count;
}

int ReadInts(std::string_view params, int32_t* out, int max) {
  int count = 0;
  ForEachField(params, [&](std::string_view f) {
    if (count < max) out[count++] = ParseInt(f);
  });
  return count;
}

// Element divisor of a unit factor (millimetres per plotter unit); the nominal factor gives
// exactly 1, and a factor that is no positive number leaves the axis alone.
double UnitDivisor(float unit) {
  if (!(unit > 0.0f) || !std::isfinite(unit)) return 1.0;
  return static_cast<double>(0.025f) / static_cast<double>(unit);
}

void ScaleTail(CBRHPGLFile& file, const HpglReadState& state) {
  if (!state.scaleOn || (state.fx == 1.0 && state.fy == 1.0) || file.m_patterns.empty()) return;
  file.m_patterns.back().Scale(state.fx, state.fy);
}

int PenClassOfSlot(int slot) {
  switch (g_spSlotType[slot]) {
    case 0: return 2;  // kiss cut
    case 2: return 4;  // cut
    case 3: return 8;  // deep cut
    default: return 1; // draw
  }
}

}  // namespace

int LookupMnemonic(char first, char second) {
  if (!IsUpper(first) || !IsUpper(second)) return -1;
  return kTable.code[(first - 'A') * 26 + (second - 'A')];
}

int32_t ParseInt(std::string_view s) {
  std::size_t i = 0;
  const std::size_t n = s.size();
  while (i < n && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r'))) ++i;
  const std::size_t runStart = i;
  bool negative = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  int64_t magnitude = 0;
  for (; i < n && IsDigit(s[i]); ++i) {
    if (magnitude <= (int64_t{1} << 40)) magnitude = magnitude * 10 + (s[i] - '0');
  }
  int64_t value = negative ? -magnitude : magnitude;
  if (i >= n) return Saturate(value);

  // Rounding: the run of digits and signs at the start, then ".5" or more. The run usually ends
  // where the number did; only more signs make it go on.
  std::size_t r = i;
  bool minusInRun = negative;
  if (s[r] == '+' || s[r] == '-') {
    r = runStart;
    minusInRun = false;
    while (r < n && (IsDigit(s[r]) || s[r] == '-' || s[r] == '+')) minusInRun |= s[r++] == '-';
  }
  if (r + 1 < n && s[r] == '.' && s[r + 1] >= '5' && s[r + 1] <= '9') {
    if (value > 0 || (value == 0 && !minusInRun)) ++value;
    else --value;
  }
  return Saturate(value);
}

int NormalizeText(std::string_view src, std::string& target) {
  target.clear();
  if (src.empty()) return -1;
  const std::size_t n = src.size();
  // Every byte written comes from a byte read, except the one ';' a command of at least two
  // bytes may get: n + n / 2 bounds the output.
  target.resize(n + n / 2 + 2);
  char* out = target.data();
  std::size_t o = 0;
  std::size_t i = 0;
  char terminator = 3;

  while (i < n) {
    const char c = src[i];
    if (!IsCommandLetter(c)) {
      if (!IsBlankOrEol(c)) out[o++] = c;
      ++i;
      continue;
    }
    out[o++] = c;
    ++i;
    while (i < n && IsBlankOrEol(src[i])) ++i;
    if (i >= n) break;
    const char c2 = src[i++];
    out[o++] = c2;
    const int m = LookupMnemonic(c, c2);
    if (m < 0) continue;

    if (m == kDT) {
      if (i < n) {
        const char t = src[i++];
        out[o++] = t;
        if (t != ';') terminator = t;
      }
      continue;
    }
    if (m == kLB) {
      const void* hit = std::memchr(src.data() + i, static_cast<unsigned char>(terminator), n - i);
      const std::size_t end = hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - src.data()) + 1 : n;
      std::memcpy(out + o, src.data() + i, end - i);
      o += end - i;
      i = end;
      continue;
    }
    // The reader resets its terminator at these too; both must agree on where a label ends.
    if (m == kDF || m == kIN || m == kSC) terminator = 3;

    while (i < n && (IsBlankOrEol(src[i]) || src[i] == ',')) ++i;
    bool semicolon = false;
    while (i < n) {
      const char d = src[i];
      const unsigned char cls = kTable.byteClass[static_cast<unsigned char>(d)];
      if (cls == kStop) break;
      ++i;
      if (cls == kDrop) continue;
      semicolon |= d == ';';
      out[o++] = d;
    }
    if (i >= n) break;  // a command cut short by the end gets no ';'
    if (!semicolon) out[o++] = ';';
  }
  target.resize(o);
  return static_cast<int>(o);
}

void AddOtherCommand(CBRHPGLFile& file, HpglReadState& state, std::string_view text) {
  file.m_patterns.emplace_back(kKindOther, CBROtherStr(std::string(text)));
  ++file.m_otherCount;
  state.tailIsLabelMove = false;
}

void AddLine(CBRHPGLFile& file, HpglReadState& state, std::string_view command,
             std::string_view params, std::string_view commandText) {
  std::vector<CBRCoordinate>& pairs = state.scratch;
  pairs.clear();
  const int64_t offset = static_cast<int64_t>(state.pageFeeds) * state.pageWidth;
  bool haveX = false;
  int32_t x = 0;
  ForEachField(params, [&](std::string_view f) {
    const int32_t v = ParseInt(f);
    if (!haveX) {
      x = v;
      haveX = true;
      return;
    }
    // The page offset applies to every pair, so a line goes on on the page it started on.
    pairs.push_back({Saturate(static_cast<int64_t>(x) + offset), v});
    haveX = false;
  });
  if (pairs.empty()) {
    AddOtherCommand(file, state, commandText);
    return;
  }

  const CBRCoordinate first = pairs.front();
  state.label.m_position = first;
  const bool move = command == "PU";
  std::size_t k = 0;
  std::size_t kept = 0;
  // A move to where the pen already is drops only that pair; the pairs after it still move.
  if (move && first == state.last) k = 1;
  CBRLine line(std::string(command), state.label.m_pen, state.label.m_lineType, 1);
  if (k == 0) {
    pairs[kept++] = first;
    state.last = first;
    k = 1;
  }
  for (; k < pairs.size(); ++k) {
    if (pairs[k] == state.last) continue;
    state.last = pairs[k];
    pairs[kept++] = pairs[k];
  }
  if (kept == 0) {
    AddOtherCommand(file, state, commandText);
    state.tailIsLabelMove = move;  // a move that stays put: a label may take its place
    return;
  }
  line.m_points.assign(pairs.begin(), pairs.begin() + static_cast<std::ptrdiff_t>(kept));
  const bool labelMove = move && kept == 1 && line.m_points.front() == first;
  file.m_patterns.emplace_back(kKindLine, std::move(line));
  ++file.m_lineCount;
  file.m_lastKind = kKindLine;
  state.tailIsLabelMove = labelMove;
}

void AddLabel(CBRHPGLFile& file, HpglReadState& state, std::string_view text) {
  state.label.m_text.assign(text.data(), text.size());
  state.label.m_terminator = state.terminator;
  file.m_patterns.emplace_back(kKindLabel, state.label.Clone());
  ++file.m_labelCount;
  file.m_lastKind = kKindLabel;
  state.tailIsLabelMove = false;
}

int ParseCommands(CBRHPGLFile& file, std::string_view text, float xUnit, float yUnit) {
  file.m_labelCount = file.m_lineCount = file.m_otherCount = file.m_totalCount = 0;
  file.m_lastKind = 0;
  HpglReadState state;
  state.label = file.m_labelState;
  state.pageWidth = g_pageWidth.load(std::memory_order_relaxed);
  state.fx = UnitDivisor(xUnit);
  state.fy = UnitDivisor(yUnit);

  const std::size_t n = text.size();
  const char* data = text.data();
  std::size_t pos = 0;
  while (pos + 1 < n) {
    const int m = LookupMnemonic(text[pos], text[pos + 1]);
    if (m < 0) {
      // Unknown: up to its ';' or to the next known command, whichever comes first.
      std::size_t e = pos + 1;
      while (e < n && text[e] != ';' && !(e + 1 < n && LookupMnemonic(text[e], text[e + 1]) >= 0)) ++e;
      if (e >= n) break;
      AddOtherCommand(file, state, text.substr(pos, e - pos));
      pos = text[e] == ';' ? NextUpper(text, e + 1) : e;
      continue;
    }

    const std::size_t body = pos + 2;
    if (m == kLB) {
      const void* hit = std::memchr(data + body, static_cast<unsigned char>(state.terminator), n - body);
      if (!hit) break;
      const std::size_t e = static_cast<std::size_t>(static_cast<const char*>(hit) - data);
      // The label takes the place of the move that positioned it; any drawn line stays.
      if (state.tailIsLabelMove && !file.m_patterns.empty()) {
        if (file.m_patterns.back().m_kind == kKindOther) --file.m_otherCount;
        else --file.m_lineCount;
        file.m_patterns.pop_back();
      }
      AddLabel(file, state, text.substr(body, e - body));
      ScaleTail(file, state);
      pos = NextUpper(text, e + 1);
      continue;
    }
    if (m == kDT) {
      // The terminator is the one byte after "DT", as NormalizeText reads it; the command ends
      // there, so a label right behind it is not swallowed.
      if (body >= n) break;
      if (text[body] != ';') state.terminator = text[body];
      pos = NextUpper(text, body + 1);
      continue;
    }

    const void* hit = std::memchr(data + body, ';', n - body);
    if (!hit) break;
    const std::size_t e = static_cast<std::size_t>(static_cast<const char*>(hit) - data);
    const std::string_view params = text.substr(body, e - body);
    const std::string_view whole = text.substr(pos, e - pos);

    switch (m) {
      case kDF:
      case kIN:
      case kSC:
        state.terminator = 3;
        break;
      case kIP: {
        int32_t p[4];
        if (ReadInts(params, p, 4) == 4) {
          const int64_t offset = static_cast<int64_t>(state.pageFeeds) * state.pageWidth;
          state.scaleOn = p[0] + offset <= p[2] + offset && p[1] <= p[3];
        } else {
          state.scaleOn = false;
        }
        break;
      }
      case kPG:
        ++state.pageFeeds;
        break;
      case kPU:
      case kPD:
        state.penCommand = m == kPU ? "PU" : "PD";
        AddLine(file, state, state.penCommand, params, whole);
        ScaleTail(file, state);
        break;
      case kPA:
        if (state.penCommand != "PU") state.penCommand = "PD";
        AddLine(file, state, state.penCommand, params, whole);
        ScaleTail(file, state);
        break;
      case kLT: {
        int32_t v = 0;
        if (ReadInts(params, &v, 1) == 0) state.label.m_lineType = 60;
        else if (v >= 1 && v <= 6) state.label.m_lineType = 60 + v;
        break;
      }
      case kSP:
        if (!params.empty() && params[0] >= '1' && params[0] <= '8') {
          state.label.m_pen = PenClassOfSlot(params[0] - '0');
          state.last = {-1, -2};
        } else {
          AddOtherCommand(file, state, whole);
        }
        break;
      case kDI: {
        float v[2];
        if (ReadFloats(params, v, 2) == 2) {
          state.label.m_run = v[0];
          state.label.m_rise = v[1];
        }
        break;
      }
      case kSI: {
        float v[2];
        if (ReadFloats(params, v, 2) == 2 && !(v[0] == 0.0f && v[1] == 0.0f)) {
          state.label.m_width = v[0];
          state.label.m_height = v[1];
        }
        break;
      }
      case kLO: {
        int32_t v = 0;
        if (ReadInts(params, &v, 1) == 1 && ((v >= 1 && v <= 9) || (v >= 11 && v <= 19)))
          state.label.m_origin = v;
        break;
      }
      default:
        break;  // RO, IW, PR, FT, PW, SM, CS, CA, SS, SA, DR, CP, SR, SL, UC: no effect
    }
    pos = NextUpper(text, e + 1);
  }

  file.m_totalCount = file.m_labelCount + file.m_lineCount + file.m_otherCount;
  return file.m_totalCount;
}
