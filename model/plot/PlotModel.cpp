// The plot model's own operations: point chains, element queries and the list operations that
// the passes, the writers and the view share.
#include "model/plot/PlotModel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "settings/ParaFile.h"

namespace {

// Converting an out-of-range double to int32_t is undefined in C++, so both ends are clamped
// before the cast. NaN compares unequal to itself and becomes 0. Scale relies on this for a zero
// factor: 7 / 0.0 is infinity and gives the largest value, 0 / 0.0 is NaN and gives 0.
int32_t SaturateToInt32(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);  // truncation toward zero
}

// The sum is formed in 64 bits, where two 32-bit values cannot overflow, then clamped: 2147483647
// + 10 stays 2147483647. A clamped coordinate is not restored by the opposite offset.
int32_t AddSaturated(int32_t a, int32_t b) {
  int64_t s = static_cast<int64_t>(a) + b;
  if (s > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (s < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(s);
}

}  // namespace

// ---- CBRLine ----

void CBRLine::RemoveHeadPoint() {
  // Erasing at the front shifts the remaining points down, so the cost grows with the chain and
  // every node index held by a caller is then one too high.
  if (!m_points.empty()) m_points.erase(m_points.begin());
}

void CBRLine::RemoveTailPoint() {
  if (!m_points.empty()) m_points.pop_back();
}

void CBRLine::RemovePoint(std::size_t node) {
  // kNoPoint is the largest size_t, so this bound also turns a removal at the null node into a
  // no-op.
  if (node < m_points.size()) m_points.erase(m_points.begin() + static_cast<std::ptrdiff_t>(node));
}

std::size_t CBRLine::GetNextPoint(std::size_t node, int32_t& x, int32_t& y) const {
  // kNoPoint means both "start at the head" and "finished", so a walk must stop when it gets it
  // back or it starts over. With three points, kNoPoint reads point 0 and returns 1, and node 2
  // reads the last point and returns kNoPoint.
  if (node == kNoPoint) node = 0;
  if (node >= m_points.size()) return kNoPoint;
  x = m_points[node].x;
  y = m_points[node].y;
  return node + 1 < m_points.size() ? node + 1 : kNoPoint;
}

void CBRLine::GetFirstPoint(int32_t& x, int32_t& y) const {
  if (m_points.empty()) return;
  x = m_points.front().x;
  y = m_points.front().y;
}

void CBRLine::GetLastPoint(int32_t& x, int32_t& y) const {
  if (m_points.empty()) return;
  x = m_points.back().x;
  y = m_points.back().y;
}

int CBRLine::GetPointClass() const {
  if (m_points.empty()) return 0;
  return m_points.size() == 1 ? 1 : 2;
}

int CBRLine::GetSegmentCount() const {
  if (m_points.empty()) return 0;
  if (m_points.size() == 1) return 1;
  return static_cast<int>(m_points.size() - 1);
}

float CBRLine::GetLength() const {
  float total = 0.0f;
  for (std::size_t i = 1; i < m_points.size(); ++i) {
    // Subtracting in double avoids the overflow that two far-apart int32_t values could cause.
    // Each length is rounded to float before it is added, so the total can differ slightly with
    // the order of the points.
    const double dx = static_cast<double>(m_points[i].x) - m_points[i - 1].x;
    const double dy = static_cast<double>(m_points[i].y) - m_points[i - 1].y;
    total += static_cast<float>(std::sqrt(dx * dx + dy * dy));
  }
  return total;
}

void CBRLine::Reverse() {
  if (m_points.size() < 2) return;
  std::reverse(m_points.begin(), m_points.end());
}

void CBRLine::GetMaxCorner(int32_t& x, int32_t& y) const {
  if (m_points.empty()) return;
  // Seeding from the first point gives the true corner even when all coordinates are negative,
  // unlike the list-wide GetMaxCorner, which starts from 0.
  x = m_points.front().x;
  y = m_points.front().y;
  for (const CBRCoordinate& p : m_points) {
    if (p.x > x) x = p.x;
    if (p.y > y) y = p.y;
  }
}

void CBRLine::GetMinCorner(int32_t& x, int32_t& y) const {
  if (m_points.empty()) return;
  x = m_points.front().x;
  y = m_points.front().y;
  for (const CBRCoordinate& p : m_points) {
    if (p.x < x) x = p.x;
    if (p.y < y) y = p.y;
  }
}

void CBRLine::Offset(int32_t dx, int32_t dy) {
  for (CBRCoordinate& p : m_points) {
    p.x = AddSaturated(p.x, dx);
    p.y = AddSaturated(p.y, dy);
  }
}

// ---- CBRLBStr ----

void CBRLBStr::Offset(int32_t dx, int32_t dy) {
  m_position.x = AddSaturated(m_position.x, dx);
  m_position.y = AddSaturated(m_position.y, dy);
}

void CBRLBStr::Scale(double fx, double fy) {
  // The factors divide: with fx = 2 an x of 101 becomes 50 and the width is halved. Run and rise
  // give the direction and stay as they are.
  m_position.x = SaturateToInt32(m_position.x / fx);
  m_position.y = SaturateToInt32(m_position.y / fy);
  m_width = static_cast<float>(m_width / fx);
  m_height = static_cast<float>(m_height / fy);
}

// ---- CBRPattern ----

int CBRPattern::GetPen() const {
  // Kind and payload must agree here, while SetPen goes by the payload alone. An element of kind
  // kKindOther that holds a line reports pen 1 whatever SetPen stored.
  if (const CBRLine* line = GetLine(); line && IsLineKind(m_kind)) return line->m_pen;
  if (const CBRLBStr* label = GetLabel(); label && m_kind == kKindLabel) return label->m_pen;
  return 1;
}

void CBRPattern::SetPen(int pen) {
  if (CBRLine* line = GetLine()) line->m_pen = pen;
  else if (CBRLBStr* label = GetLabel()) label->m_pen = pen;
}

void CBRPattern::MakeMove() {
  if (CBRLine* line = GetLine()) line->m_command = "PU";
}

CBRCoordinate CBRPattern::GetStartPoint(CBRCoordinate fallback) const {
  if (const CBRLine* line = GetLine(); line && IsLineKind(m_kind)) {
    // The fallback is a by-value copy that GetFirstPoint overwrites only if there is a point, so
    // an empty line returns it unchanged.
    line->GetFirstPoint(fallback.x, fallback.y);
    return fallback;
  }
  if (const CBRLBStr* label = GetLabel(); label && m_kind == kKindLabel) return label->m_position;
  return fallback;
}

void CBRPattern::GetMaxCorner(int32_t& x, int32_t& y) const {
  // A label counts as a single point, its position, without the extent of its text. For other
  // payloads x and y keep the caller's values.
  if (const CBRLine* line = GetLine()) line->GetMaxCorner(x, y);
  else if (const CBRLBStr* label = GetLabel()) { x = label->m_position.x; y = label->m_position.y; }
}

void CBRPattern::GetMinCorner(int32_t& x, int32_t& y) const {
  if (const CBRLine* line = GetLine()) line->GetMinCorner(x, y);
  else if (const CBRLBStr* label = GetLabel()) { x = label->m_position.x; y = label->m_position.y; }
}

bool CBRPattern::Offset(int32_t dx, int32_t dy) {
  if (CBRLine* line = GetLine(); line && IsLineKind(m_kind)) {
    line->Offset(dx, dy);
    // True means the kind can be moved; a line without points also returns it.
    return true;
  }
  if (CBRLBStr* label = GetLabel(); label && m_kind == kKindLabel) {
    label->Offset(dx, dy);
    return true;
  }
  return false;
}

void CBRPattern::Scale(double fx, double fy) {
  if (CBRLine* line = GetLine()) {
    for (CBRCoordinate& p : line->m_points) {
      // Truncation goes toward zero, so with fx = 2 both 7 and -7 lose their half and become 3 and
      // -3. Scaling down and up again therefore need not restore a point.
      p.x = SaturateToInt32(p.x / fx);
      p.y = SaturateToInt32(p.y / fy);
    }
  } else if (CBRLBStr* label = GetLabel()) {
    label->Scale(fx, fy);
  }
}

CBRPattern CBRPattern::Clone() const {
  // Links, join counts and the cut order are not carried over; the copy starts with their
  // defaults.
  CBRPattern copy;
  copy.m_kind = m_kind;
  copy.m_pieceId = m_pieceId;
  copy.m_directionTag = m_directionTag;
  if (IsLineKind(m_kind) || m_kind == kKindLabel) {
    copy.m_payload = m_payload;
    // m_next is a plain pointer to a piece of the source line, so a copy that kept it would refer
    // into the source's elements and dangle once they are gone.
    if (CBRLine* line = copy.GetLine()) line->m_next = nullptr;
  }
  return copy;
}

// ---- CBRHPGLFile ----

ColorRef ColorRefFromSetting(int value) {
  // The mask drops the top byte, so a negative setting is harmless. Example: 0xFF8000 splits into
  // r = FF, g = 80, b = 00 and returns 0x000080FF.
  const uint32_t v = static_cast<uint32_t>(value) & 0xFFFFFFu;
  const uint32_t r = (v >> 16) & 0xFF, g = (v >> 8) & 0xFF, b = v & 0xFF;
  return (b << 16) | (g << 8) | r;
}

CBRHPGLFile::CBRHPGLFile() {
  for (int i = 0; i < 6; ++i)
    m_penColors[i] = ColorRefFromSetting(ReadParaValue("color" + std::to_string(i)));
}

CBRHPGLFile::CBRHPGLFile(NoSettings) {}

PatternIter CBRHPGLFile::IteratorAt(PatternList* list, int n) {
  PatternList& l = List(list);
  // n is tested for being below 1 before the cast to size_t, which would turn a negative number
  // into a huge one and select the last element.
  if (l.empty() || n < 1) return l.end();
  if (static_cast<std::size_t>(n) >= l.size()) return std::prev(l.end());
  auto it = l.begin();
  // A list has no random access, so this walks n - 1 links; calling it for each n in turn takes
  // quadratic time.
  std::advance(it, n - 1);
  return it;
}

CBRPattern* CBRHPGLFile::GetPatternAt(PatternList* list, int n) {
  PatternIter it = IteratorAt(list, n);
  return it == List(list).end() ? nullptr : &*it;
}

void CBRHPGLFile::CopyPatterns(const PatternList* source, PatternList* target) {
  const PatternList& from = List(source);
  PatternList& to = List(target);
  // Copying a list onto itself must stop here, because the clear below would destroy the source.
  if (&from == &to) return;
  to.clear();
  for (const CBRPattern& p : from) to.push_back(p.Clone());
}

void CBRHPGLFile::RemoveAll(PatternList* list) {
  List(list).clear();
  m_labelCount = m_lineCount = m_otherCount = m_totalCount = 0;
}

void CBRHPGLFile::GetMaxCorner(const PatternList* list, int32_t& x, int32_t& y) const {
  x = 0;
  y = 0;
  for (const CBRPattern& p : List(list)) {
    if (const CBRLine* line = p.GetLine(); line && IsLineKind(p.m_kind)) {
      for (const CBRCoordinate& c : line->m_points) {
        if (c.x > x) x = c.x;
        if (c.y > y) y = c.y;
      }
    } else if (const CBRLBStr* label = p.GetLabel(); label && p.m_kind == kKindLabel) {
      if (label->m_position.x > x) x = label->m_position.x;
      if (label->m_position.y > y) y = label->m_position.y;
    }
  }
}

bool CBRHPGLFile::GetMinCorner(const PatternList* list, int32_t& x, int32_t& y) const {
  x = 10000000;
  y = 10000000;
  for (const CBRPattern& p : List(list)) {
    if (const CBRLine* line = p.GetLine(); line && IsLineKind(p.m_kind)) {
      for (const CBRCoordinate& c : line->m_points) {
        if (c.x < x) x = c.x;
        if (c.y < y) y = c.y;
      }
    } else if (const CBRLBStr* label = p.GetLabel(); label && p.m_kind == kKindLabel) {
      if (label->m_position.x < x) x = label->m_position.x;
      if (label->m_position.y < y) y = label->m_position.y;
    }
  }
  // The result is true even for an empty list; there x and y simply keep their starting
  // 10,000,000.
  return true;
}

bool CBRHPGLFile::Offset(PatternList* list, int32_t dx, int32_t dy) {
  for (CBRPattern& p : List(list)) p.Offset(dx, dy);
  return true;
}

void CBRHPGLFile::Scale(PatternList* list, float factor) {
  for (CBRPattern& p : List(list)) p.Scale(factor, factor);
}

bool CBRHPGLFile::OffsetAt(PatternList* list, int n, int32_t dx, int32_t dy) {
  CBRPattern* p = GetPatternAt(list, n);
  // The number is clamped by IteratorAt, so n = 12 in a list of 10 shifts element 10. False means
  // an empty list, n below 1, or an element that is neither line nor label.
  return p && p->Offset(dx, dy);
}

bool CBRHPGLFile::SetPenAt(PatternList* list, int n, int pen) {
  CBRPattern* p = GetPatternAt(list, n);
  if (!p) return false;
  p->SetPen(pen);
  // True only says that an element was found; one without a pen is left unchanged.
  return true;
}

bool CBRHPGLFile::MakeMoveAt(PatternList* list, int n) {
  CBRPattern* p = GetPatternAt(list, n);
  if (!p) return false;
  p->MakeMove();
  return true;
}

CBRPattern& CBRHPGLFile::Append(PatternList* list, CBRPattern pattern) {
  PatternList& l = List(list);
  l.push_back(std::move(pattern));
  // The reference stays valid while the list grows, until this element is removed. The element
  // counters are not touched here.
  return l.back();
}
