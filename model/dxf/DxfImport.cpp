// The DXF importer's frame: the version step, the BLOCKS walk with its block store, the ENTITIES
// walk, and INSERT expansion with composed affine placements. Entity names start a converter
// only on group code 0; section and block markers are matched on any group.
#include "model/dxf/DxfImport.h"

#include <cmath>
#include <cstring>
#include <unordered_map>
#include <numbers>
#include <vector>

#include "settings/Messages.h"
#include "model/dxf/DxfEntities.h"
#include "model/dxf/DxfGroupReader.h"
#include "model/dxf/DxfHpglOut.h"

namespace {

using namespace std::string_view_literals;

// Inserts nested deeper than this make the drawing too large (cycles are cut before, by name).
constexpr int kMaxInsertDepth = 64;
// Block expansions per drawing: far beyond real drawings, and it stops blocks that insert
// (empty) blocks many times over from running for ever.
constexpr long long kMaxExpansions = 1000000;
// Insert references visited and block points placed per drawing, so that expansions that write
// nothing (references to missing blocks, points placed out of range) stay bounded too.
constexpr long long kMaxPlacementWork = 20000000;

struct Placement {  // p' = (a x + b y + tx, c x + d y + ty)
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Placement Then(const Placement& inner) const {  // this after inner
    // Inner is applied first. If this doubles and shifts x by 10 while inner shifts x by 5, tx
    // becomes 2 * 5 + 10 = 20.
    return {a * inner.a + b * inner.c, a * inner.b + b * inner.d,
            c * inner.a + d * inner.c, c * inner.b + d * inner.d,
            a * inner.tx + b * inner.ty + tx, c * inner.tx + d * inner.ty + ty};
  }
};

struct Block;

// The defaults stand for groups the INSERT does not have: no rotation and a scale of 1. ReadInsert
// stores values unchecked, so both callers test that the numbers are finite before using them.
struct InsertRef {
  std::string name;
  double ix = 0, iy = 0, sx = 1, sy = 1, rotation = 0;  // plotter units, factors, degrees
  const Block* target = nullptr;  // resolved when the BLOCKS section is complete
};

struct Block {
  double baseX = 0, baseY = 0;  // plotter units
  std::vector<CtlPoint> points;
  // Polyline k runs from ends[k - 1], or 0 for the first, up to but not including ends[k]. The
  // values never decrease, and two equal ones mark an entity that gave no points.
  std::vector<std::size_t> ends;  // end of each polyline in points
  std::vector<InsertRef> inserts;
};

// insertion point + rotation(scale x (point - base point))
Placement PlacementOf(const InsertRef& ref, const Block& block) {
  const double rad = ref.rotation * std::numbers::pi / 180.0;
  const double cs = ref.rotation == 0.0 ? 1.0 : std::cos(rad);
  const double sn = ref.rotation == 0.0 ? 0.0 : std::sin(rad);
  Placement p{cs * ref.sx, -sn * ref.sy, sn * ref.sx, cs * ref.sy, 0, 0};
  // The shift is chosen so that the base point lands on the insertion point. With base x 40,
  // insertion x 400, scale 2 and no rotation, tx = 400 - 80 = 320, and a point at x 80 goes to
  // 480.
  p.tx = ref.ix - (p.a * block.baseX + p.b * block.baseY);
  p.ty = ref.iy - (p.c * block.baseX + p.d * block.baseY);
  return p;
}

// Run picks the walk from the drawing version: A for AC1009, B for the other versions it accepts.
// It selects the columns of the table in KindOf.
enum class Walk { A, B };

// False means either an unknown name or one that this walk does not convert at this place; kind is
// then left unset and must not be read. POINT, for example, is converted only by walk A outside
// blocks.
bool KindOf(Walk walk, bool inBlock, std::string_view v, DxfKind& kind) {
  static constexpr struct {
    std::string_view name;
    DxfKind kind;
    bool walkA, walkB, blockA, blockB;
  } kTable[] = {
      {"LINE", DxfKind::Line, true, true, true, true},
      {"POLYLINE", DxfKind::Polyline, true, true, true, true},
      {"ARC", DxfKind::Arc, true, true, true, true},
      {"CIRCLE", DxfKind::Circle, true, true, true, true},
      {"POINT", DxfKind::Point, true, false, false, false},
      {"LWPOLYLINE", DxfKind::LwPolyline, false, true, false, true},
      {"ELLIPSE", DxfKind::Ellipse, false, true, false, true},
      {"SPLINE", DxfKind::Spline, false, true, false, true},
  };
  for (const auto& e : kTable) {
    if (e.name != v) continue;
    const bool allowed = inBlock ? (walk == Walk::A ? e.blockA : e.blockB)
                                 : (walk == Walk::A ? e.walkA : e.walkB);
    if (!allowed) return false;
    kind = e.kind;
    return true;
  }
  return false;
}

class Importer {
 public:
  Importer(std::string_view text, std::size_t capacity)
      : in_(text), out_(capacity),
        blockPointBudget_(4 * (capacity / DxfHpglOut::kShortestPoint) + 1024) {}

  DxfResult Run(std::string_view text);
  std::string TakeText() { return out_.Take(); }

 private:
  DxfResult Fail(DxfStatus status, std::string reason) {
    return DxfResult{status, 0, std::move(reason)};
  }
  bool ReadBlock();  // false when the text ends inside it
  void ReadInsert(InsertRef& ref, bool nested);
  void WriteInsertedBlock(const Block& block, const Placement& m, int depth);
  const Block* FindBlock(const std::string& name) const {
    auto it = blocks_.find(name);
    return it == blocks_.end() ? nullptr : &it->second;
  }

  DxfGroupReader in_;
  DxfHpglOut out_;
  Walk walk_ = Walk::B;
  // InsertRef::target and expanding_ hold pointers to these blocks. Elements of an unordered_map
  // stay in place when it grows, but erasing or replacing a block would leave those pointers
  // dangling.
  std::unordered_map<std::string, Block> blocks_;
  // The blocks being expanded at the moment, outermost first; the cycle test searches this list.
  std::vector<const Block*> expanding_;
  DxfShape shape_;
  // Scratch space shared by all levels of WriteInsertedBlock. That works because a block finishes
  // its own polylines before it descends into its inserts.
  std::vector<CtlPoint> placed_;
  std::size_t blockPoints_ = 0;
  std::size_t blockPointBudget_;
  long long expansions_ = 0;
  long long placementWork_ = 0;
  bool tooLarge_ = false;
};

void Importer::ReadInsert(InsertRef& ref, bool nested) {
  DxfGroup g;
  while (in_.ReadDxfGroup(g)) {
    if (g.code == 0) {
      in_.Unread();
      return;
    }
    switch (g.code) {
      case 2:
        // Inside a block the name SOLID is passed over and an earlier name stays; at the top level
        // it is taken like any other.
        if (!nested || g.value != "SOLID"sv) ref.name = g.value;
        break;
      case 10: ref.ix = DxfAtof(g.value) * 40.0; break;
      case 20: ref.iy = DxfAtof(g.value) * 40.0; break;
      case 41: ref.sx = DxfAtof(g.value); break;
      case 42: ref.sy = DxfAtof(g.value); break;
      case 50: ref.rotation = DxfAtof(g.value); break;
      default: break;
    }
  }
}

bool Importer::ReadBlock() {
  std::string name;
  Block block;
  DxfGroup g;
  // Header: the groups of the BLOCK record itself.
  while (in_.ReadDxfGroup(g)) {
    if (g.code == 0) {
      // The group goes back because it may be the block's first entity or its ENDBLK, which the
      // loop below has to see.
      in_.Unread();
      break;
    }
    if (g.code == 2 && g.value != "SOLID"sv) name = g.value;
    if (g.code == 10) block.baseX = DxfAtof(g.value) * 40.0;
    if (g.code == 20) block.baseY = DxfAtof(g.value) * 40.0;
  }
  // One bad base coordinate resets both to the origin, so the block itself is kept.
  if (!std::isfinite(block.baseX) || !std::isfinite(block.baseY)) block.baseX = block.baseY = 0;
  while (in_.ReadDxfGroup(g)) {
    // This is tested before the group code, so an ENDBLK ends the block on any code.
    if (g.value == "ENDBLK"sv) {
      blocks_.try_emplace(std::move(name), std::move(block));  // the first definition stays
      return true;
    }
    if (g.code != 0) continue;
    DxfKind kind;
    if (KindOf(walk_, true, g.value, kind)) {
      // This subtraction cannot wrap: as soon as blockPoints_ passes the budget, the block is
      // abandoned and Run stops.
      const std::size_t room = blockPointBudget_ - blockPoints_;
      const DxfRead r = ReadDxfEntity(kind, in_, shape_, room);
      if (r == DxfRead::TooLarge) {
        tooLarge_ = true;
        // True here means only that the text did not end. Run looks at tooLarge_ right after this
        // call and reports the size, not a truncated file.
        return true;
      }
      if (r == DxfRead::Ok) {
        AppendBlockPolyline(shape_, block.points);
        block.ends.push_back(block.points.size());
        // The one added covers the closing vertex of a closed polyline, and it also makes entities
        // without points use up budget.
        blockPoints_ += shape_.pts.size() + 1;
        if (blockPoints_ > blockPointBudget_) {
          tooLarge_ = true;
          return true;
        }
      }
    } else if (g.value == "INSERT"sv) {
      InsertRef ref;
      ReadInsert(ref, true);
      if (std::isfinite(ref.ix) && std::isfinite(ref.iy) && std::isfinite(ref.sx) &&
          std::isfinite(ref.sy) && std::isfinite(ref.rotation))
        block.inserts.push_back(std::move(ref));
    }
  }
  // The text ended before ENDBLK, so the unfinished block is never stored.
  return false;
}

void Importer::WriteInsertedBlock(const Block& block, const Placement& m, int depth) {
  // The count covers the whole drawing, not one INSERT, and it includes blocks that hold nothing.
  if (++expansions_ > kMaxExpansions) {
    tooLarge_ = true;
    return;
  }
  std::size_t begin = 0;
  for (std::size_t end : block.ends) {
    if (out_.overflow()) return;
    // The points are charged before they are placed, so polylines dropped as out of range count as
    // well.
    placementWork_ += static_cast<long long>(end - begin);
    if (placementWork_ > kMaxPlacementWork) {
      tooLarge_ = true;
      return;
    }
    placed_.clear();
    bool inRange = true;
    for (std::size_t k = begin; k < end; ++k) {
      const CtlPoint& p = block.points[k];
      const CtlPoint q{m.a * p.x + m.b * p.y + m.tx, m.c * p.x + m.d * p.y + m.ty};
      inRange = inRange && InPlotRange(q.x) && InPlotRange(q.y);
      placed_.push_back(q);
    }
    // This must advance before the range test, or a dropped polyline would be joined to the next
    // one.
    begin = end;
    if (!inRange) continue;  // an absurd placement drops this polyline only
    for (std::size_t k = 0; k < placed_.size(); ++k)
      out_.Point(k == 0 ? "PU" : k == 1 ? "PD" : ",", placed_[k].x, placed_[k].y, "");
    out_.Text(";");
  }
  // From here on the loop is left only by its end or by break, so the pop_back below always
  // matches this push.
  expanding_.push_back(&block);
  for (const InsertRef& ref : block.inserts) {
    if (out_.overflow() || tooLarge_) break;
    // References are charged before the target is looked at, so missing blocks and cycles also use
    // up the work limit.
    if (++placementWork_ > kMaxPlacementWork) {
      tooLarge_ = true;
      break;
    }
    const Block* inner = ref.target;
    if (!inner) continue;
    bool cycle = false;
    for (const Block* open : expanding_) cycle = cycle || open == inner;
    if (cycle) continue;  // a block never inserts itself, directly or through others
    // Geometry below the deepest level would be lost without a word: refuse the drawing.
    if (depth >= kMaxInsertDepth) {
      tooLarge_ = true;
      break;
    }
    // The inner placement is applied first and the outer one on top, so scale, rotation and shift
    // build up through the levels.
    WriteInsertedBlock(*inner, m.Then(PlacementOf(ref, *inner)), depth + 1);
  }
  expanding_.pop_back();
}

DxfResult Importer::Run(std::string_view text) {
  if (text.empty()) return Fail(DxfStatus::Empty, "the file is empty");
  if (text.starts_with("AutoCAD Binary DXF"sv))
    return Fail(DxfStatus::Binary, "binary DXF files cannot be read; save the drawing as ASCII DXF");

  DxfGroup g;
  // Version step.
  std::string version;
  // The first group with code 1 is taken as the version, whatever variable it belongs to. The
  // opening IN;PA; is written only if a HEADER value is met on the way there.
  for (;;) {
    if (!in_.ReadDxfGroup(g)) return Fail(DxfStatus::UnknownVersion, "the drawing has no version");
    if (g.value == "HEADER"sv) out_.Text("IN;PA;");
    if (g.code == 1) {
      version = g.value;
      break;
    }
  }
  static constexpr std::string_view kWalkB[] = {"AC1012", "AC1014", "AC1015", "AC1018",
                                                "AC1021", "AC1024", "AC1027", "AC1032"};
  if (version == "AC1009"sv) {
    walk_ = Walk::A;
  } else {
    bool known = false;
    for (std::string_view v : kWalkB) known = known || version == v;
    if (!known) return Fail(DxfStatus::UnknownVersion, "unknown drawing version \"" + version + "\"");
    walk_ = Walk::B;
  }

  // The sections are searched for in a fixed order, BLOCKS and then ENTITIES, and the reader does
  // not go back.
  for (;;) {
    if (!in_.ReadDxfGroup(g)) return Fail(DxfStatus::MissingSection, "the drawing has no BLOCKS section");
    if (g.value == "BLOCKS"sv) break;
  }
  for (;;) {
    if (!in_.ReadDxfGroup(g)) return Fail(DxfStatus::Truncated, "the file ends inside the BLOCKS section");
    if (g.value == "ENDSEC"sv) break;
    if (g.value == "BLOCK"sv && !ReadBlock())
      return Fail(DxfStatus::Truncated, "the file ends inside a block definition");
    if (tooLarge_) return Fail(DxfStatus::TooLarge, "the drawing is too large to convert");
  }
  // Targets are resolved only now, when every block is known, so a block may insert one defined
  // after it. A name without a definition gives null, which WriteInsertedBlock skips.
  for (auto& entry : blocks_)
    for (InsertRef& ref : entry.second.inserts) ref.target = FindBlock(ref.name);
  for (;;) {
    if (!in_.ReadDxfGroup(g))
      return Fail(DxfStatus::MissingSection, "the drawing has no ENTITIES section");
    if (g.value == "ENTITIES"sv) break;
  }

  for (;;) {
    if (out_.overflow() || tooLarge_)
      return Fail(DxfStatus::TooLarge, "the drawing is too large to convert");
    if (!in_.ReadDxfGroup(g)) return Fail(DxfStatus::Truncated, "the file ends before its EOF group");
    if (g.value == "EOF"sv) break;
    if (g.code != 0) continue;
    DxfKind kind;
    if (KindOf(walk_, false, g.value, kind)) {
      // PointRoom assumes the shortest form of a point, so it only refuses entities that could not
      // fit in any case. Longer numbers can still fill the output, which the overflow test at the
      // top of the loop catches.
      const DxfRead r = ReadDxfEntity(kind, in_, shape_, out_.PointRoom());
      if (r == DxfRead::TooLarge) tooLarge_ = true;
      if (r == DxfRead::Ok) WriteDxfShape(kind, shape_, out_);
    } else if (g.value == "LAYER"sv) {
      // Only the group right after LAYER is examined. A code-0 group is handed back because it may
      // start an entity.
      if (in_.ReadDxfGroup(g)) {
        if (g.code == 2) out_.Text("SP1;");
        if (g.code == 0) in_.Unread();
      }
    } else if (g.value == "INSERT"sv) {
      InsertRef ref;
      ReadInsert(ref, false);
      const Block* block = FindBlock(ref.name);
      if (block && std::isfinite(ref.ix) && std::isfinite(ref.iy) && std::isfinite(ref.sx) &&
          std::isfinite(ref.sy) && std::isfinite(ref.rotation)) {
        // The list is emptied for each top-level INSERT, so the cycle test sees only blocks of the
        // current expansion.
        expanding_.clear();
        WriteInsertedBlock(*block, PlacementOf(ref, *block), 0);
      }
    }
  }
  out_.Text("PG;");
  // The test is repeated because the closing PG; may be the write that no longer fits.
  if (out_.overflow() || tooLarge_) return Fail(DxfStatus::TooLarge, "the drawing is too large to convert");
  // Points are counted, not characters: a drawing without usable entities may still have produced
  // IN;PA; or SP1; and must be reported as empty.
  if (out_.pointsWritten() == 0)
    return Fail(DxfStatus::NoDrawing, "the drawing holds nothing that can be cut or drawn");
  return DxfResult{DxfStatus::Ok, static_cast<int>(out_.length()), {}};
}

}  // namespace

DxfResult DxfToHpgl(std::string_view dxfText, std::string& hpgl, std::size_t limit) {
  // The text is cleared first and filled only on success, so after a failure the caller holds an
  // empty string and no partial drawing.
  hpgl.clear();
  DxfResult result;
  if (limit == 0) {
    result = DxfResult{DxfStatus::TooLarge, 0, "no room for the converted drawing"};
  } else {
    Importer importer(dxfText, limit);
    result = importer.Run(dxfText);
    if (result.ok()) hpgl = importer.TakeText();
  }
  if (!result.ok()) ShowMessage(8, result.status == DxfStatus::TooLarge ? 1 : 0);
  return result;
}

DxfResult DxfToHpgl(std::string_view dxfText, char* out, std::size_t capacity) {
  // A null buffer is treated as one without room, so the call reports TooLarge and writes nothing.
  if (out == nullptr) capacity = 0;
  std::string hpgl;
  const DxfResult result = DxfToHpgl(dxfText, hpgl, capacity);
  // This also runs after a failure; hpgl is empty then, and the buffer receives an empty string.
  if (capacity > 0) {
    std::memcpy(out, hpgl.data(), hpgl.size());  // shorter than capacity: the bound keeps a NUL's room
    out[hpgl.size()] = '\0';
  }
  return result;
}
