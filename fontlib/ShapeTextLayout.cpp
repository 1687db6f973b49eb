// Font slots, the shape-byte interpreter and text layout. The interpreter reads only inside the
// shape's own bytes, so a malformed shape ends early and keeps what it drew; the layout keeps
// running extents so that a long label costs one pass per step rather than one per character.
#include "fontlib/ShapeTextLayout.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace tesmar {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = kPi / 180.0;

struct Dir {
  double x, y;
};
constexpr Dir kDirections[16] = {{1, 0},  {1, 0.5},  {1, 1},  {0.5, 1},   {0, 1},   {-0.5, 1},
                                 {-1, 1}, {-1, 0.5}, {-1, 0}, {-1, -0.5}, {-1, -1}, {-0.5, -1},
                                 {0, -1}, {0.5, -1}, {1, -1}, {1, -0.5}};

std::atomic<bool> g_layoutBusy{false};

using Box = CharBox;

Box BoundsOf(CShapeGroup& g, int from, int to) {
  Box b;
  for (int i = from; i < to; ++i) b.Take(g.At(i));
  return b;
}

// Interprets one shape. Kept as a small state machine of its own so the operand rules live in
// one place, both for codes that act and for codes that code 14 steps over.
class Interpreter {
 public:
  Interpreter(const unsigned char* b, std::size_t n, double unit, bool bigShape, double& scale,
              CShapeGroup& group)
      : b_(b), n_(n), unit_(unit), big_(bigShape), scale_(scale), group_(group) {
    Rescale();
  }

  // Returns the final x of the current point.
  double Run() {
    while (pos_ < n_ && b_[pos_] != 0) ++pos_;  // the shape's name
    if (pos_ < n_) ++pos_;
    bool skip = false;
    while (pos_ < n_) {
      const unsigned c = b_[pos_++];
      if (c == 0) break;
      if (skip) {
        skip = false;
        if (!StepOver(c)) break;
        continue;
      }
      if (c == 14) {
        skip = true;
        continue;
      }
      if (!Execute(c)) break;
    }
    if (pen_) Emit();
    return cur_.x;
  }

 private:
  bool U8(unsigned& v) {
    if (pos_ >= n_) return false;
    v = b_[pos_++];
    return true;
  }
  bool S8(int& v) {
    unsigned u;
    if (!U8(u)) return false;
    v = u < 128 ? int(u) : int(u) - 256;
    return true;
  }

  void Emit() {
    if (buf_.size() >= 2) {
      auto pl = std::make_unique<CShapePolyline>();
      pl->Assign(buf_);
      group_.Add(std::move(pl));
    }
    buf_.clear();
  }
  // Font units to drawing units: 1 / above times the current scale.
  void Rescale() { k_ = scale_ / unit_; }
  void MoveBy(double dx, double dy) {
    cur_.x += dx * k_;
    cur_.y += dy * k_;
    if (pen_) buf_.push_back(cur_);
  }
  // An arc entity from the current point; counter-clockwise unless sweep is negative, in
  // which case start and end trade places so the entity still runs counter-clockwise.
  void ArcTo(const Vertex& centre, const Vertex& end, bool clockwise) {
    if (pen_) {
      Emit();
      Vertex s = cur_, e = end;
      if (clockwise) std::swap(s, e);
      group_.Add(std::make_unique<CShapeArc>(centre, s, e));
      cur_ = end;
      buf_.push_back(cur_);
    } else {
      cur_ = end;
    }
  }
  // Octant and fractional arcs: the current point lies on the circle at startDeg.
  void CircleArc(double radius, double startDeg, double sweepDeg) {
    const Vertex centre{cur_.x - radius * std::cos(startDeg * kDegree),
                        cur_.y - radius * std::sin(startDeg * kDegree), 0.0};
    if (std::fabs(sweepDeg) >= 360.0 - 1e-9) {
      ArcTo(centre, cur_, sweepDeg < 0);  // closed: a full circle, end = start
      return;
    }
    const double a = (startDeg + sweepDeg) * kDegree;
    const Vertex end{centre.x + radius * std::cos(a), centre.y + radius * std::sin(a), 0.0};
    ArcTo(centre, end, sweepDeg < 0);
  }
  void Bulge(int dx, int dy, int bulge) {
    if (dx == 0 && dy == 0) return;  // no chord: nothing to draw
    const Vertex end{cur_.x + dx * k_, cur_.y + dy * k_, 0.0};
    if (bulge == 0) {
      if (pen_) {
        Emit();
        buf_.push_back(cur_);
        buf_.push_back(end);
        Emit();
        cur_ = end;
        buf_.push_back(cur_);
      } else {
        cur_ = end;
      }
      return;
    }
    bulge = std::clamp(bulge, -127, 127);
    const double vx = end.x - cur_.x, vy = end.y - cur_.y;
    const double len = std::hypot(vx, vy);
    if (!(len > 0.0)) return;
    const double theta = 4.0 * std::atan(std::abs(bulge) / 127.0);
    const double dist = (len / 2.0) / std::tan(theta / 2.0);
    const double side = bulge > 0 ? 1.0 : -1.0;
    const Vertex centre{(cur_.x + end.x) / 2 - side * vy / len * dist,
                        (cur_.y + end.y) / 2 + side * vx / len * dist, 0.0};
    ArcTo(centre, end, bulge < 0);
  }

  bool Execute(unsigned c) {
    if (c >> 4) {
      const Dir d = kDirections[c & 15];
      const double l = c >> 4;
      MoveBy(l * d.x, l * d.y);
      return true;
    }
    unsigned u = 0, v = 0;
    int dx = 0, dy = 0, bulge = 0;
    switch (c) {
      case 1:
        if (!pen_) {
          pen_ = true;
          buf_.push_back(cur_);
        }
        return true;
      case 2:
        if (pen_) Emit();
        pen_ = false;
        return true;
      case 3:
        if (!U8(u)) return false;
        if (u != 0) scale_ /= u;
        Rescale();
        return true;
      case 4:
        if (!U8(u)) return false;
        scale_ *= u;
        Rescale();
        return true;
      case 5:
        saved_ = cur_;
        return true;
      case 6:
        // A pending stroke ends here; what follows starts at the restored point.
        if (pen_) {
          Emit();
          cur_ = saved_;
          buf_.push_back(cur_);
        } else {
          cur_ = saved_;
        }
        return true;
      case 7:  // subshape: stepped over
        return StepOver(c);
      case 8:
        if (!S8(dx) || !S8(dy)) return false;
        MoveBy(dx, dy);
        return true;
      case 9:
        for (;;) {
          if (!S8(dx) || !S8(dy)) return false;
          if (dx == 0 && dy == 0) return true;
          MoveBy(dx, dy);
        }
      case 10: {
        if (!U8(u) || !U8(v)) return false;
        const double radius = u * k_;
        const int start = (v >> 4) & 7, count = v & 15;
        const double span = (count == 0 || count >= 8 ? 360.0 : count * 45.0) * (v & 0x80 ? -1 : 1);
        CircleArc(radius, start * 45.0, span);
        return true;
      }
      case 11: {
        unsigned so = 0, eo = 0, hi = 0, lo = 0;
        if (!U8(so) || !U8(eo) || !U8(hi) || !U8(lo) || !U8(v)) return false;
        const double radius = (256.0 * hi + lo) * k_;
        double startDeg = 0.0, endDeg = 0.0;
        FractionalArcDegrees(so, eo, v, startDeg, endDeg);
        CircleArc(radius, startDeg, endDeg - startDeg);
        return true;
      }
      case 12:
        if (!S8(dx) || !S8(dy) || !S8(bulge)) return false;
        Bulge(dx, dy, bulge);
        return true;
      case 13:
        for (;;) {
          if (!S8(dx) || !S8(dy)) return false;
          if (dx == 0 && dy == 0) return true;
          if (!S8(bulge)) return false;
          Bulge(dx, dy, bulge);
        }
      default:  // 15: no operands, no effect
        return true;
    }
  }

  // Consumes the operands of code c without acting on them; false when they run past the end.
  bool StepOver(unsigned c) {
    if (c >> 4) return true;
    unsigned u = 0, w = 0;
    switch (c) {
      case 3:
      case 4:
        return U8(u);
      case 7:
        if (!U8(u)) return false;
        if (u != 0) return true;
        return big_ ? U8(u) && U8(w) : U8(u);
      case 8:
      case 10:
        return U8(u) && U8(w);
      case 9:
        for (;;) {
          if (!U8(u) || !U8(w)) return false;
          if (u == 0 && w == 0) return true;
        }
      case 11:
        return U8(u) && U8(u) && U8(u) && U8(u) && U8(u);
      case 12:
        return U8(u) && U8(u) && U8(u);
      case 13:
        for (;;) {
          if (!U8(u) || !U8(w)) return false;
          if (u == 0 && w == 0) return true;
          if (!U8(u)) return false;
        }
      default:
        return true;
    }
  }

  const unsigned char* b_;
  std::size_t n_;
  std::size_t pos_ = 0;
  double unit_;
  bool big_;
  double& scale_;
  double k_ = 1.0;
  CShapeGroup& group_;
  Vertex cur_{}, saved_{};
  bool pen_ = true;
  std::vector<Vertex> buf_;
};

}  // namespace

void FractionalArcDegrees(unsigned startOffset, unsigned endOffset, unsigned octant,
                          double& startDeg, double& endDeg) {
  const int start = (octant >> 4) & 7, count = octant & 15;
  const double span = (count == 0 ? 360.0 : count * 45.0) * (octant & 0x80 ? -1 : 1);
  startDeg = start * 45.0 + startOffset * 45.0 / 256.0;
  endDeg = start * 45.0 + span + endOffset * 45.0 / 256.0;
}

double InterpretShape(const unsigned char* bytes, std::size_t size, double unit, bool bigShape,
                      double& scale, CShapeGroup& group) {
  Interpreter run(bytes, bytes ? size : 0, unit > 0 ? unit : 1.0, bigShape, scale, group);
  return run.Run();
}

void CharBox::Take(const CharBox& b) {
  minX = std::min(minX, b.minX);
  maxX = std::max(maxX, b.maxX);
  minY = std::min(minY, b.minY);
  maxY = std::max(maxY, b.maxY);
}

std::vector<TextChar> SplitText(const char* text) {
  std::vector<TextChar> out;
  if (!text) return out;
  const auto* s = reinterpret_cast<const unsigned char*>(text);
  for (std::size_t i = 0; s[i]; ++i) {
    if (s[i] >= 0x80 && s[i + 1] >= 0x40) {
      out.push_back({unsigned(s[i]) * 256 + s[i + 1], kBigSlot});
      ++i;
    } else {
      out.push_back({s[i], kNormalSlot});
    }
  }
  return out;
}

void CShapeTextLayout::EmptySlot(FontSlot& slot) {
  slot = FontSlot{};
  m_scale = 1.0;
  m_advance = 0.0;
}

bool CShapeTextLayout::LoadFont(const std::string& path, int* result) {
  auto font = LoadFontFile(path);
  if (!font) return false;
  return LoadFont(std::move(font), path, result);
}

bool CShapeTextLayout::LoadFont(std::shared_ptr<const FontData> font, const std::string& path,
                                int* result) {
  if (!font || font->kind == kNoFont) return false;
  FontSlot& slot = font->kind == kBigFont ? m_big : m_normal;
  EmptySlot(slot);
  slot.kind = font->kind;
  slot.above = font->above;
  slot.below = font->below;
  slot.largestLength = font->largestLength;
  slot.path = path;
  slot.font = std::move(font);
  if (result) *result = slot.kind == kBigFont ? 1 : 2;
  return slot.font->indexComplete;
}

int CShapeTextLayout::GetShape(unsigned code, int kind, CShapeGroup& group) {
  m_scale = 1.0;
  m_advance = 0.0;
  const FontSlot& slot = kind == kBigSlot ? m_big : m_normal;
  ShapeSpan span;
  if (!slot.font || !slot.font->Find(code, span)) return 0;
  return ShapeByteInterpreter(span.bytes, span.size, kind, group);
}

int CShapeTextLayout::ShapeByteInterpreter(const unsigned char* bytes, std::size_t size, int kind,
                                           CShapeGroup& group) {
  const FontSlot& slot = kind == kBigSlot ? m_big : m_normal;
  const double unit = slot.above > 0 ? slot.above : 1.0;
  m_advance = unit * InterpretShape(bytes, size, unit, slot.kind == kBigFont, m_scale, group);
  return 1;
}

int CShapeTextLayout::LayoutText(const _FontDispPurpoAdjParam& param, CShapeGroup& group) {
  if (g_layoutBusy.exchange(true)) return -1;
  struct Release {
    ~Release() { g_layoutBusy.store(false); }
  } release;

  m_missing = 0;
  const int base = group.Count();
  const std::vector<TextChar> text = SplitText(param.text);
  group.Reserve(std::size_t(base) + 4 * text.size());
  m_bounds.clear();
  std::vector<Box>& chars = m_charBoxes;  // each character's extent once placed, before scaling
  chars.clear();
  std::vector<double>& shifts = m_charShifts;  // each character's move along x when placed
  shifts.clear();
  double runningMaxX = -1e14;
  for (const TextChar& tc : text) {
    const int p = group.Count();
    if (!GetShape(tc.code, tc.kind, group)) {
      ++m_missing;
      continue;
    }
    const int q = group.Count();
    if (m_bounds.empty()) {
      if (q == base) continue;  // nothing drawn yet: a leading blank takes no place
      m_bounds = {base, q};
      chars.push_back(BoundsOf(group, p, q));
      shifts.push_back(0.0);
      runningMaxX = chars.back().maxX;
      continue;
    }
    Box nb;
    double d = 0.0;
    if (q > p) {
      // Characters touch: the new one starts where the widest reach of the earlier ones ends.
      // The move itself is folded into the fit below.
      nb = BoundsOf(group, p, q);
      d = runningMaxX - nb.minX;
      nb.minX += d;
      nb.maxX += d;
      runningMaxX = std::max(runningMaxX, nb.maxX);
    }
    // A character that draws nothing (a blank) still keeps its place.
    m_bounds.push_back(q);
    chars.push_back(nb);
    shifts.push_back(d);
  }
  const int n = int(m_bounds.size()) - 1;
  if (n <= 0) return m_missing ? 0 : 1;
  const int end = m_bounds.back();

  // Every entity is moved to its place, scaled by 10, moved so that the lowest left point lies
  // at (corner0.x, corner1.y), fitted to the box about that corner and moved right by its
  // character's gaps. These are all per-axis scales and moves: one transform per character.
  constexpr double kUnit = 10.0;
  Box all;
  double w = 0.0, h = 0.0;
  for (int c = 0; c < n; ++c) {
    if (m_bounds[c] == m_bounds[c + 1]) continue;
    Box& cb = chars[c];
    cb.minX *= kUnit;
    cb.maxX *= kUnit;
    cb.minY *= kUnit;
    cb.maxY *= kUnit;
    all.Take(cb);
    w = std::max(w, cb.maxX - cb.minX);
    h = std::max(h, cb.maxY - cb.minY);
  }
  const TextBox& box = param.box;
  const double gap = param.size.spacing;
  const double dx0 = box.corner0.x - all.minX, dy0 = box.corner1.y - all.minY;
  const Vertex lowerLeft{all.minX + dx0, all.minY + dy0, 0.0};
  double sx = w > 0 ? (box.corner1.x - box.corner0.x - (n - 1) * gap) / (w * n) : 0.0;
  double sy = h > 0 ? (box.corner1.y - box.corner0.y) / h : 0.0;
  if (!(w > 0)) sx = sy;  // a "-": its height is zero, so the width sets the scale for both
  if (!(h > 0)) sy = sx;
  if (!(w > 0) && !(h > 0)) sx = sy = 1.0;
  const double ax = kUnit * sx, ay = kUnit * sy;
  const double by = box.corner0.y + (dy0 - lowerLeft.y) * sy;
  for (int c = 0; c < n; ++c) {
    const double bx = ax * shifts[c] + box.corner0.x + (dx0 - lowerLeft.x) * sx + c * gap;
    for (int i = m_bounds[c]; i < m_bounds[c + 1]; ++i) group.At(i).Affine(ax, bx, ay, by);
  }

  // Overall scale about the lower-left corner of what was drawn.
  Box fitted = BoundsOf(group, base, end);
  const double factor = param.scale.factor;
  const Vertex source{fitted.minX, fitted.minY, 0.0};
  if (factor != 1.0 || source.x != box.corner0.x || source.y != box.corner0.y) {
    for (int i = base; i < end; ++i) group.At(i).ScaleAbout(factor, source, box.corner0);
    fitted = BoundsOf(group, base, end);
  }

  // Rotation about the lower-left corner; the record holds minus the caller's angle.
  const double radians = -param.rotate.angle * kDegree;
  if (radians != 0.0) {
    const Vertex centre{fitted.minX, fitted.minY, 0.0};
    for (int i = base; i < end; ++i) group.At(i).Rotate(centre, radians);
  }
  return m_missing ? 0 : 1;
}

// ---- the drawing exports' layouts

// Characters side by side: each one's left edge 0.15 right of the widest reach so far; one that
// draws nothing (a blank) takes its advance, so the next character keeps the gap. Then scaled by
// 50, mirrored to y-down and moved to the record's origin.
int CShapeTextLayout::PlaceForScreen(const char* text, CShapeGroup& group, int& base) {
  constexpr double kGap = 0.15;
  m_missing = 0;
  base = group.Count();
  bool first = true;
  double reach = 0.0;
  for (const TextChar& tc : SplitText(text)) {
    const int p = group.Count();
    if (!GetShape(tc.code, tc.kind, group)) {
      ++m_missing;
      continue;
    }
    const int q = group.Count();
    const FontSlot& slot = tc.kind == kBigSlot ? m_big : m_normal;
    const double advance = m_advance / (slot.above > 0 ? slot.above : 1.0);
    const double left = first ? 0.0 : reach + kGap;
    if (q == p) {
      reach = left + advance;
    } else {
      const Box nb = BoundsOf(group, p, q);
      const double d = first ? 0.0 : left - nb.minX;
      if (d != 0.0)
        for (int i = p; i < q; ++i) group.At(i).MoveX(d);
      reach = first ? nb.maxX : std::max(reach, nb.maxX + d);
    }
    first = false;
  }
  const int end = group.Count();
  for (int i = base; i < end; ++i) {
    CShapeEntity& e = group.At(i);
    e.Scale(50.0);
    e.MirrorY();
    e.MoveX(m_param.origin.x);
    e.MoveY(m_param.origin.y);
  }
  return m_missing ? 0 : 1;
}

// The record's scale about the lower-left corner as the text stands on screen (smallest x,
// largest y), which lands on box.corner0.
void CShapeTextLayout::ScaleOnScreen(CShapeGroup& group, int base) const {
  const Box b = BoundsOf(group, base, group.Count());
  if (base == group.Count()) return;
  const Vertex source{b.minX, b.maxY, 0.0};
  for (int i = base; i < group.Count(); ++i)
    group.At(i).ScaleAbout(m_param.scale.factor, source, m_param.box.corner0);
}

// The caller's angle (minus the record's), counter-clockwise as seen on screen, about the
// lower-left corner on screen.
void CShapeTextLayout::RotateOnScreen(CShapeGroup& group, int base) const {
  if (base == group.Count() || m_param.rotate.angle == 0.0) return;
  const Box b = BoundsOf(group, base, group.Count());
  const Vertex centre{b.minX, b.maxY, 0.0};
  // y grows downward here, so a turn that looks counter-clockwise is clockwise in the maths.
  const double radians = m_param.rotate.angle * kDegree;
  for (int i = base; i < group.Count(); ++i) group.At(i).Rotate(centre, radians);
}

int CShapeTextLayout::LayoutTextForDc(const char* text, CShapeGroup& group) {
  int base = 0;
  const int result = PlaceForScreen(text, group, base);
  ScaleOnScreen(group, base);
  RotateOnScreen(group, base);
  return result;
}

int CShapeTextLayout::LayoutTextPlain(const char* text, CShapeGroup& group) {
  int base = 0;
  const int result = PlaceForScreen(text, group, base);
  RotateOnScreen(group, base);
  ScaleOnScreen(group, base);
  return result;
}

}  // namespace tesmar
