// The view's editing state: line types, clicks and drags, the outer-contour and direction
// commands, the undo history and the knife drop point proposals, all made on the document's
// list by element number, with the display copy remade from it element by element.
#include "app/EditSession.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "app/PlotJob.h"
#include "model/document/DocGlobals.h"
#include "model/knife/KnifeCutPoint.h"
#include "settings/AppGlobals.h"

// Turns clicks, drags and menu commands into changes of the document's elements, and keeps a
// scaled display copy and an undo history in step with them. An editing command collects the old
// state in a StepRecorder, changes the elements, lets Finish keep what really differs, remakes
// those elements in the view and pushes the step. Element numbers count from 1 and tie the
// document list, the display list, the grid and the knife proposals together, so AdoptLayout must
// run whenever the lists are laid out anew. The mode flags are globals, shared by whatever session
// is alive.
int g_knifePointMode = 0;
int g_setPointMode = 0;
int g_deletePointMode = 0;
int g_viewEdited = 0;

namespace {

constexpr ColorRef kGuideLineColor = 0x00C800C8;  // RGB(200, 0, 200)
constexpr ColorRef kBlack = 0x00000000;
constexpr ColorRef kMarkerBlue = 0x00FF0000;      // RGB(0, 0, 255)
constexpr ColorRef kOpenLineCyan = 0x00FFFF00;    // RGB(0, 255, 255)

// Drops the fraction towards zero, so -7.9 gives -7. NaN gives 0 and values beyond the int32 range
// stop at its ends, because casting such a double directly is undefined behaviour.
int32_t Truncate(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

// The sum is formed in 64 bits and then clamped, since signed 32-bit overflow would be undefined.
int32_t AddSaturated(int32_t a, int32_t b) {
  const int64_t s = static_cast<int64_t>(a) + b;
  return static_cast<int32_t>(std::clamp<int64_t>(s, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// Adding in 64 bits keeps two large coordinates from overflowing. The division truncates towards
// zero: 3 and 6 give 4, -3 and 0 give -1.
CBRCoordinate Midpoint(CBRCoordinate a, CBRCoordinate b) {
  return {static_cast<int32_t>((static_cast<int64_t>(a.x) + b.x) / 2),
          static_cast<int32_t>((static_cast<int64_t>(a.y) + b.y) / 2)};
}

// A null element or one without a line yields (0, 0), so callers may pass the result of a failed
// lookup.
CBRCoordinate FirstPoint(const CBRPattern* p) {
  CBRCoordinate c{};
  if (p && p->GetLine()) p->GetLine()->GetFirstPoint(c.x, c.y);
  return c;
}

// What an undo step must put back: the same element, point for point.
bool SameElement(const CBRPattern& a, const CBRPattern& b) {
  if (a.m_kind != b.m_kind || a.m_directionTag != b.m_directionTag || a.m_pieceId != b.m_pieceId) return false;
  const CBRLine* la = a.GetLine();
  const CBRLine* lb = b.GetLine();
  // Without two lines there are no points to compare: the elements match only if both lack a line
  // and their pens agree.
  if (!la || !lb) return a.GetPen() == b.GetPen() && (la == nullptr) == (lb == nullptr);
  return la->m_pen == lb->m_pen && la->m_command == lb->m_command && la->m_skipAutoCut == lb->m_skipAutoCut &&
         la->m_points == lb->m_points;
}

// `now` is `before` with its points in reverse order, a closing point perhaps appended, and
// perhaps another direction tag: what ReverseCutLines makes.
bool TurnedRound(const CBRPattern& before, const CBRPattern& now, bool& closingPointAdded) {
  const CBRLine* lb = before.GetLine();
  const CBRLine* ln = now.GetLine();
  if (!lb || !ln || lb->m_points.size() < 2) return false;
  // The turned form is built from the old element and compared as a whole, so any other
  // difference, the pen included, makes the answer false. Points A, B, C must now read C, B, A, or
  // C, B, A, C with the closing point.
  CBRPattern turned = before;
  CBRLine& t = *turned.GetLine();
  std::reverse(t.m_points.begin(), t.m_points.end());
  turned.m_directionTag = now.m_directionTag;
  closingPointAdded = ln->m_points.size() == lb->m_points.size() + 1;
  if (closingPointAdded) t.m_points.push_back(t.m_points.front());
  return SameElement(turned, now);
}

bool SameButPen(const CBRPattern& a, const CBRPattern& b) {
  // Giving a copy the other's pen leaves every remaining difference for SameElement to find.
  CBRPattern copy = a;
  copy.SetPen(b.GetPen());
  return SameElement(copy, b);
}

}  // namespace

CBRCoordinate ToViewPoint(const ViewMapping& m, CBRCoordinate p) {
  // Divide first, then add the origin, the same order as RemakeView. With divisor 4 and origin 10,
  // plotter x 1000 becomes 260.
  const double f = m.divisor;
  return {AddSaturated(Truncate(p.x / f), m.originX), AddSaturated(Truncate(p.y / f), m.originY)};
}

// The result is in tenths of a degree, measured from the positive x axis: straight along positive
// y gives 900, straight along negative x gives 1800. Two equal points give 0.
int SegmentAngle(int x1, int y1, int x2, int y2) {
  const float dx = static_cast<float>(x2 - x1);
  const float dy = static_cast<float>(y2 - y1);
  float angle;
  if (dx == 0.0f) {
    angle = dy > 0.0f ? 3.1415926f / 2.0f : dy < 0.0f ? -3.1415926f / 2.0f : 0.0f;
  } else if (dy == 0.0f) {
    angle = dx < 0.0f ? 3.1415925f : 0.0f;
  } else {
    angle = std::atan(dy / dx);
    // atan covers only the half plane with positive dx, so half a turn is added for the other
    // half. Results therefore run from about -900 to 2700 rather than through a full circle from
    // 0.
    if (dx < 0.0f) angle += 3.1415926f;
  }
  return static_cast<int>(angle / 3.1415926f * 1800.0f);
}

int NextZoomLevel(int level, bool in, bool knifeMode, bool fileLoaded) {
  if (!fileLoaded) return level;
  if (in) return level < 30 ? level + 1 : level;
  // The floor only stops further steps down; it does not lift a level already below it. Level 5 in
  // knife mode stays 5 on zooming out.
  const int floor = knifeMode ? 6 : 1;
  return level > floor ? level - 1 : level;
}

void DrawPageGuides(DrawList& canvas, const PageGuideValues& v, const ViewMapping& m, const ColorRef colors[6]) {
  const double scale = m.divisor;
  int32_t width = 0, height = 0;
  if (v.visionFlag == 1) {
    width = Truncate(v.modelMaxX / scale + 2.0 * scale);
    height = Truncate(v.modelMaxY / scale + 150.0);
  } else {
    // The width of one page is truncated before it is multiplied: a page width of 1001 at divisor
    // 2 with 3 pages gives 500 * 3 = 1500.
    width = Truncate(static_cast<double>(Truncate(v.pageWidth / scale)) * v.pageCount);
    height = Truncate(v.pageHeight / scale);
  }
  if (width <= 0 || height <= 0) return;
  // The far corner is the last covered position: origin 10 and width 100 end at 109.
  const DrawRect fill{m.originX, m.originY, AddSaturated(m.originX, width - 1), AddSaturated(m.originY, height - 1)};
  canvas.FillRect(colors[4], fill);
  // Guides stand only between pages, so a single page has none. With the vision flag set, the
  // limit also keeps the index into borders at 10 or below.
  const int lastBorder = v.visionFlag == 1 ? std::min(v.pageCount - 1, 10) : v.pageCount - 1;
  for (int k = 1; k <= lastBorder; ++k) {
    const double at = v.visionFlag == 1 ? v.borders[k] / scale : static_cast<double>(k) * v.pageWidth / scale;
    const int32_t x = AddSaturated(m.originX, Truncate(at));
    canvas.Polyline(kGuideLineColor, {{x, fill.top}, {x, fill.bottom}});
  }
}

// ---- the undo step being recorded ----

class EditSession::StepRecorder {
 public:
  // Only a reference to the index is kept, so the index must not be rebuilt while a recorder is in
  // use.
  explicit StepRecorder(const std::vector<CBRPattern*>& doc) : m_doc(doc) {}

  // Numbers outside 1 to the list size give null. That includes 0, which callers use for "no
  // move".
  CBRPattern* Doc(int n) const {
    return n >= 1 && static_cast<std::size_t>(n) <= m_doc.size() ? m_doc[n - 1] : nullptr;
  }
  // The element before any change of this step.
  void Capture(int n) {
    CBRPattern* p = Doc(n);
    // The first capture of an element wins. A later one in the same step would store a
    // half-changed state, and undo would stop there.
    if (!p || m_before.count(n)) return;
    m_before.emplace(n, Entry{p->GetPen(), std::make_unique<CBRPattern>(*p)});
  }
  // Only the pen of the element may change.
  void CapturePen(int n) {
    CBRPattern* p = Doc(n);
    if (!p || m_before.count(n)) return;
    // The null snapshot tells Finish that only the pen has to be compared, which saves copying the
    // points.
    m_before.emplace(n, Entry{p->GetPen(), nullptr});
  }
  // The changes that stand, each as small as it can be kept.
  std::vector<Change> Finish() {
    // Call this once, after all changes are made: whole snapshots are moved out of the recorder.
    // Elements that ended up as they began are dropped, so a command without effect leaves an
    // empty list.
    std::vector<Change> out;
    for (auto& [n, e] : m_before) {
      const CBRPattern& now = *Doc(n);
      Change c;
      c.number = n;
      c.oldPen = e.pen;
      // From cheapest to dearest: a pen change keeps only the old pen, a reversal keeps the old
      // tag and whether a point was added, and anything else keeps the full element.
      if (!e.before) {
        if (now.GetPen() == e.pen) continue;
      } else if (SameElement(*e.before, now)) {
        continue;
      } else if (!SameButPen(*e.before, now)) {
        c.oldTag = e.before->m_directionTag;
        if (TurnedRound(*e.before, now, c.closingPointAdded)) c.kind = Change::Kind::Reversed;
        else {
          c.kind = Change::Kind::Whole;
          c.before = std::move(e.before);
        }
      }
      out.push_back(std::move(c));
    }
    return out;
  }

 private:
  struct Entry {
    int pen = 0;
    std::unique_ptr<CBRPattern> before;
  };
  const std::vector<CBRPattern*>& m_doc;
  std::map<int, Entry> m_before;
};

// ---- EditSession ----

EditSession::EditSession(CBrelunsoft1Doc& doc) : m_doc(doc), m_strokes(FontLibraryStrokes()) {
  // The flags outlive a session, so a new one must clear what an earlier one left set.
  g_knifePointMode = g_setPointMode = g_deletePointMode = 0;
}

// Every change of elements asks this first: a file is loaded, no print is running, and the display
// index is usable.
bool EditSession::CanEdit() const { return m_doc.m_fileLoaded && g_printState == kPrintIdle && Indexed(); }

const std::vector<CBRPattern*>& EditSession::DocIndex() {
  // Edits change elements in place; only an open or a re-layout replaces the list. The index
  // is made again whenever the list is not the one it was made from.
  PatternList& list = m_doc.GetPlotFile().m_patterns;
  // Size and the addresses of the first and last elements identify the list without walking it.
  // Code that exchanges elements in the middle would go unnoticed here and must clear m_docIndex
  // itself.
  const bool current = m_docIndex.size() == list.size() &&
                       (list.empty() || (m_docIndex.front() == &list.front() && m_docIndex.back() == &list.back()));
  if (!current) {
    m_docIndex.clear();
    m_docIndex.reserve(list.size());
    for (CBRPattern& p : list) m_docIndex.push_back(&p);
  }
  return m_docIndex;
}

void EditSession::Relayout(const ViewMapping& mapping) {
  LayoutViewList(m_doc, m_viewPatterns, mapping);
  AdoptLayout(mapping);
}

// Expects m_viewPatterns to be laid out already with this same mapping. The mapping is stored
// because RemakeView and the knife markers later place single elements with it.
void EditSession::AdoptLayout(const ViewMapping& mapping) {
  m_mapping = mapping;
  // A drag in progress holds points of the old view, so it is dropped before the marks are resized
  // for the new one.
  ClearDrag();
  m_docIndex.clear();
  DocIndex();
  m_viewIndex.clear();
  m_viewIndex.reserve(m_viewPatterns.size());
  // Iterators give RemakeView direct access by number; they hold only while m_viewPatterns keeps
  // its elements in place.
  for (auto it = m_viewPatterns.begin(); it != m_viewPatterns.end(); ++it) m_viewIndex.push_back(it);
  m_grid.Build(m_viewPatterns);
  m_crossed.assign(m_viewIndex.size(), 0);
  m_anyCrossed = false;

  // Labels are shown as the strokes the machine gets, made from the plotter-unit labels and
  // mapped like every other element.
  CBRHPGLFile& file = m_doc.GetPlotFile();
  m_labelStrokes.clear();
  if (m_doc.m_fileLoaded)
    for (const CBRPattern& p : file.m_patterns)
      if (p.m_kind == kKindLabel && p.GetLabel()) m_labelStrokes.push_back(p.Clone());
  if (!m_labelStrokes.empty() && m_strokes) {
    // Strokes are made in plotter units, then scaled, then offset. Offsetting before scaling would
    // divide the origin as well.
    LabelsToStrokes(m_labelStrokes, m_strokes);
    file.Scale(&m_labelStrokes, mapping.divisor);
    file.Offset(&m_labelStrokes, mapping.originX, mapping.originY);
  } else {
    // Without a stroke source the cloned labels are discarded, and the stroke grid below is built
    // on an empty list.
    m_labelStrokes.clear();
  }
  m_strokeGrid.Build(m_labelStrokes);
}

void EditSession::Reset() {
  m_history.clear();
  EndKnifeMode();
  m_records.clear();
  m_editAction = kEditNone;
  m_editPen = 0;
  ClearDrag();
  // Clearing this keeps the next Press from emptying the history a second time.
  g_fileLoaded = 0;
}

void EditSession::ClearDrag() {
  m_buttonDown = false;
  m_dragged = false;
  // The marks are refilled only when one is set, as this runs on every release and layout.
  if (m_anyCrossed) std::fill(m_crossed.begin(), m_crossed.end(), 0);
  m_anyCrossed = false;
}

void EditSession::RemakeView(int number, const CBRPattern& source) {
  if (number < 1 || static_cast<std::size_t>(number) > m_viewIndex.size()) return;
  // Works on a copy so that the document element keeps its plotter units. The result is assigned
  // over the existing display element, which keeps the iterators valid; the grid is then told that
  // its extent may differ.
  CBRPattern copy = source.Clone();
  copy.Scale(m_mapping.divisor, m_mapping.divisor);
  copy.Offset(m_mapping.originX, m_mapping.originY);
  *m_viewIndex[number - 1] = std::move(copy);
  m_grid.Update(static_cast<std::size_t>(number - 1));
  // A proposal on an element that changed no longer names its segment.
  std::erase_if(m_records, [&](const KnifeRecord& r) { return r.elementNumber == number || r.moveNumber == number; });
}

void EditSession::RemakeChanged(const std::vector<Change>& changes, const StepRecorder& rec) {
  for (const Change& c : changes)
    if (const CBRPattern* source = rec.Doc(c.number)) RemakeView(c.number, *source);
}

bool EditSession::PushStep(Step step) {
  // A step that changed only the outer-contour flags still counts, because Undo has to restore
  // them.
  if (step.changes.empty() && !step.flags) return false;
  // At the limit the oldest step goes, so undo reaches back over the last kMaxUndoSteps steps.
  if (m_history.size() >= kMaxUndoSteps) m_history.pop_front();
  step.changes.shrink_to_fit();
  m_history.push_back(std::move(step));
  return true;
}

// An estimate from capacities. Pen changes and reversals cost only their Change; whole snapshots
// add the element and its points.
std::size_t EditSession::HistoryBytes() const {
  std::size_t bytes = 0;
  for (const Step& s : m_history) {
    bytes += sizeof(Step) + s.changes.capacity() * sizeof(Change);
    for (const Change& c : s.changes)
      if (c.before) {
        bytes += sizeof(CBRPattern);
        if (const CBRLine* line = c.before->GetLine()) bytes += line->m_points.capacity() * sizeof(CBRCoordinate);
      }
  }
  return bytes;
}

void EditSession::Candidates(const DrawRect& rect, std::vector<uint32_t>& out) const { m_grid.Query(rect, out); }

// ---- line type ----

EditOutcome EditSession::LineCut() {
  if (!CanEdit() || KnifeModeOnNow()) return {};
  // Nothing is changed yet: this arms pen 4, and the following clicks and drags apply it until the
  // action is cancelled.
  m_editAction = kEditLineCut;
  m_editPen = 4;
  return {};
}

EditOutcome EditSession::LineDraw() {
  if (!CanEdit() || KnifeModeOnNow()) return {};
  m_editAction = kEditLineDraw;
  m_editPen = 1;
  return {};
}

EditOutcome EditSession::CancelEdit() {
  // Unlike the other commands this does not need CanEdit, so an armed action can be dropped while
  // a print is running.
  if (!m_doc.m_fileLoaded) return {};
  m_editAction = kEditNone;
  m_editPen = 0;
  return {};
}

// ---- mouse ----

EditOutcome EditSession::Press(CBRCoordinate p) {
  if (!CanEdit()) return {};
  if (g_fileLoaded) {
    // A file came in without passing through Reset: its history starts here.
    m_history.clear();
    m_records.clear();
    g_fileLoaded = 0;
  }
  m_pressPoint = m_releasePoint = p;
  m_buttonDown = true;
  m_dragged = false;
  return {};
}

EditOutcome EditSession::Move(CBRCoordinate p) {
  if (!CanEdit() || !m_buttonDown || KnifeModeOnNow()) return {};
  m_releasePoint = p;
  m_dragged = true;
  // The marks are worked out afresh for each position, since the rectangle can shrink and leave
  // elements it had crossed.
  if (m_anyCrossed) std::fill(m_crossed.begin(), m_crossed.end(), 0);
  m_anyCrossed = false;
  std::vector<uint32_t> near;
  Candidates(DrawRect::Spanning(m_pressPoint, p), near);
  for (uint32_t i : near) {
    const CBRPattern& e = m_grid.At(i);
    if (e.IsMoveLine()) continue;
    // The grid only names candidates near the rectangle; this test decides. The move's start is
    // passed because the first segment begins there, not at the line's own first point.
    if (e.IntersectsRect(m_pressPoint, p, m_grid.MoveStart(i)) == kHit) {
      m_crossed[i] = 1;
      m_anyCrossed = true;
    }
  }
  EditOutcome out;
  out.repaint = true;
  return out;
}

EditOutcome EditSession::Release(CBRCoordinate p) {
  if (!m_buttonDown) return {};
  m_releasePoint = p;
  EditOutcome out;
  if (CanEdit()) {
    if (KnifeModeOnNow()) {
      // In knife mode only a press and release at the same point counts; a drag sets no proposal.
      if (p == m_pressPoint) out = KnifeClick(p);
    } else {
      out = ClickOrDrag(p);
    }
  }
  // Read before ClearDrag resets it: the drag rectangle must be painted away even when nothing was
  // changed.
  const bool wasDragged = m_dragged;
  ClearDrag();
  out.repaint = out.repaint || wasDragged;
  return out;
}

EditOutcome EditSession::RightClick() {
  if (!CanEdit() || m_editAction == kEditNone) return {};
  return CancelEdit();
}

EditOutcome EditSession::ClickOrDrag(CBRCoordinate release) {
  EditOutcome out;
  if (m_editAction == kEditNone) return out;
  const bool drag = m_dragged;
  // A release elsewhere without a recorded Move is neither a click nor a drag and is ignored.
  if (!drag && !(release == m_pressPoint)) return out;
  // Rounded up so that the whole-number search box never falls short of the tolerance: 2.5 would
  // widen it by 3.
  const int32_t tol = static_cast<int32_t>(std::ceil(kHitTolerance));
  const DrawRect query = drag ? DrawRect::Spanning(m_pressPoint, release)
                              : DrawRect{m_pressPoint.x - tol, m_pressPoint.y - tol, m_pressPoint.x + tol,
                                         m_pressPoint.y + tol};
  std::vector<uint32_t> near;
  Candidates(query, near);
  StepRecorder rec(DocIndex());
  for (uint32_t i : near) {
    const CBRPattern& e = m_grid.At(i);
    if (e.IsMoveLine()) continue;
    CBRCoordinate hitPoint{};
    const int hit = drag ? e.IntersectsRect(m_pressPoint, release, m_grid.MoveStart(i))
                         : e.HitTest(m_pressPoint, m_grid.MoveStart(i), kHitTolerance, hitPoint);
    // Every element hit is changed, not just the nearest, and all of them form one undo step.
    if (hit == kHit) ApplyLineType(i, rec);
  }
  Step step;
  step.changes = rec.Finish();
  RemakeChanged(step.changes, rec);
  if (PushStep(std::move(step))) {
    m_doc.SetModifiedFlag();
    out.stepTaken = out.modified = true;
  }
  out.repaint = true;
  return out;
}

// Gives the element and the move leading to it the armed pen. Both are captured whole before the
// change, because the automatic drop point can alter points as well as pens.
bool EditSession::ApplyLineType(std::size_t index, StepRecorder& rec) {
  const int n = static_cast<int>(index) + 1;
  const int moveN = m_grid.MoveIndex(index) + 1;  // 0: no move before it
  CBRPattern* element = rec.Doc(n);
  CBRPattern* move = moveN > 0 ? rec.Doc(moveN) : nullptr;
  if (!element) return false;
  // By element number, through the index (the list's own SetPenAt walks to the element).
  rec.Capture(n);
  element->SetPen(m_editPen);
  if (move) {
    rec.Capture(moveN);
    move->SetPen(m_editPen);
  }
  if (m_editPen == 4 && g_pathOpt && !KnifeModeOnNow()) {
    // The automatic drop point closes the chain: on an open line it would add a cut across
    // the material.
    if (IsClosedAt(*element, FirstPoint(move))) {
      AutoSetCutPoint(*element);
      const CBRCoordinate start = FirstPoint(element);
      // A new drop point shifts the start of the contour, so the move must now end its travel
      // there; otherwise the contour would no longer close at its move.
      if (move && move->IsMoveLine() && !move->GetLine()->m_points.empty() && !(move->GetLine()->m_points.front() == start))
        move->GetLine()->m_points.front() = start;
    }
  }
  return true;
}

// ---- outer contours, direction, undo ----

EditOutcome EditSession::OuterContour(int pen) {
  if (!CanEdit()) return {};
  Step step;
  // The old flags are saved before they are overwritten; the comparison further down decides
  // whether they belong to the undo step.
  step.outerCut = g_outerContourCut;
  step.outerPen = g_outerContourPen;
  if (pen == 4) {
    g_outerContourCut = 1;
    g_outerContourPen = 0;
  } else if (pen == 1) {
    g_outerContourPen = 1;
    g_outerContourCut = 0;
  } else {
    // Any other pen value switches both flags off, and pen 0 leaves the elements as they are.
    g_outerContourCut = g_outerContourPen = 0;
  }
  step.flags = step.outerCut != g_outerContourCut || step.outerPen != g_outerContourPen;
  CBRHPGLFile& file = m_doc.GetPlotFile();
  StepRecorder rec(DocIndex());
  if (pen != 0) {
    int n = 0;
    for (const CBRPattern& p : file.m_patterns) {
      ++n;
      // Only pens are recorded here, so undo is complete only as long as SetOuterContourPen
      // touches nothing else.
      if (p.m_kind == kKindOuterContour && p.GetLine()) rec.CapturePen(n);
    }
    file.SetOuterContourPen(nullptr, pen);
    step.changes = rec.Finish();
  }
  RemakeChanged(step.changes, rec);
  EditOutcome out;
  const bool pensChanged = !step.changes.empty();
  out.stepTaken = PushStep(std::move(step));
  // Changed flags alone make an undo step but do not mark the document as modified.
  if (pensChanged) {
    m_doc.SetModifiedFlag();
    out.modified = true;
  }
  out.repaint = true;
  return out;
}

EditOutcome EditSession::CuttingDirection(int tag) {
  if (!CanEdit()) return {};
  CBRHPGLFile& file = m_doc.GetPlotFile();
  PatternList& list = file.m_patterns;
  StepRecorder rec(DocIndex());
  CBRCoordinate moveStart{};
  int n = 0;
  for (auto it = list.begin(); it != list.end();) {
    // Taken before the splice below moves the current element out of the list; it is also the
    // place where that element goes back.
    const auto next = std::next(it);
    ++n;
    CBRPattern& p = *it;
    if (p.IsMoveLine()) {
      // Remembered for the lines that follow, until the next move, since closure is judged from
      // the move's start.
      moveStart = FirstPoint(&p);
    } else if (p.IsLine() && p.GetPen() == 4 && p.m_directionTag != tag && IsClosedAt(p, moveStart)) {
      // ReverseCutLines closes every chain it turns; it sees only the closed contours.
      rec.Capture(n);
      PatternList one;
      // Splicing relinks the element instead of copying it, so its address, and with it the
      // recorder's index, stays valid. Putting it back before next keeps its number.
      one.splice(one.begin(), list, it);
      file.ReverseCutLines(&one, tag);
      list.splice(next, one, one.begin());
    }
    it = next;
  }
  Step step;
  step.changes = rec.Finish();
  RemakeChanged(step.changes, rec);
  EditOutcome out;
  if (PushStep(std::move(step))) {
    m_doc.SetModifiedFlag();
    out.stepTaken = out.modified = true;
  }
  out.repaint = true;
  return out;
}

EditOutcome EditSession::Undo() {
  if (!CanEdit() || m_history.empty()) return {};
  Step step = std::move(m_history.back());
  m_history.pop_back();
  const std::vector<CBRPattern*>& doc = DocIndex();
  // Changes are taken back in reverse order, and each element's display copy is remade at once.
  for (auto c = step.changes.rbegin(); c != step.changes.rend(); ++c) {
    if (c->number < 1 || static_cast<std::size_t>(c->number) > doc.size()) continue;
    CBRPattern& element = *doc[c->number - 1];
    if (c->kind == Change::Kind::Whole) {
      element = std::move(*c->before);
    } else if (c->kind == Change::Kind::Reversed) {
      CBRLine& line = *element.GetLine();
      // The added point must go before the points are turned: C, B, A, C becomes C, B, A and then
      // A, B, C. Turned first, the wrong end would be cut off.
      if (c->closingPointAdded) line.RemoveTailPoint();
      std::reverse(line.m_points.begin(), line.m_points.end());
      element.m_directionTag = c->oldTag;
    } else {
      element.SetPen(c->oldPen);
    }
    RemakeView(c->number, element);
  }
  if (step.flags) {
    g_outerContourCut = step.outerCut;
    g_outerContourPen = step.outerPen;
  }
  EditOutcome out;
  out.repaint = true;
  return out;
}

// ---- knife drop points ----

void EditSession::EndKnifeMode() { g_knifePointMode = g_setPointMode = g_deletePointMode = 0; }

EditOutcome EditSession::KnifeModeOn() {
  if (!CanEdit()) return {};
  g_knifePointMode = 1;
  g_setPointMode = 1;
  g_deletePointMode = 0;
  // An armed line type is dropped, so leaving knife mode does not resume it.
  m_editAction = kEditNone;
  m_editPen = 0;
  ClearDrag();
  EditOutcome out;
  out.repaint = true;
  return out;
}

EditOutcome EditSession::SetPointMode() {
  if (!KnifeModeOnNow()) return {};
  g_setPointMode = 1;
  g_deletePointMode = 0;
  return {};
}

EditOutcome EditSession::DeletePointMode() {
  if (!KnifeModeOnNow()) return {};
  g_deletePointMode = 1;
  g_setPointMode = 0;
  return {};
}

EditOutcome EditSession::QuitKnifePoints() {
  if (!KnifeModeOnNow()) return {};
  EndKnifeMode();
  m_records.clear();
  EditOutcome out;
  out.repaint = true;
  return out;
}

EditOutcome EditSession::Escape() { return QuitKnifePoints(); }

// Decides both what PaintKnife marks and what KnifeClick accepts, so a contour without a marker
// cannot be given a proposal.
bool EditSession::ShowsMarker(std::size_t i) const {
  const CBRPattern& p = m_grid.At(i);
  if (p.m_kind != kKindOuterContour && p.m_kind != kKindInnerContour) return false;
  const CBRLine* line = p.GetLine();
  // The drop point moves only on a drawn line after its move.
  return line && line->m_pen == 4 && line->m_command == "PD" && m_grid.MoveIndex(i) >= 0 &&
         IsClosedAt(p, m_grid.MoveStart(i)) && line->GetLength() > kMarkerMinLength;
}

EditOutcome EditSession::KnifeClick(CBRCoordinate p) {
  EditOutcome out;
  const int32_t tol = static_cast<int32_t>(std::ceil(kHitTolerance));
  std::vector<uint32_t> near;
  Candidates({p.x - tol, p.y - tol, p.x + tol, p.y + tol}, near);
  for (uint32_t i : near) {
    if (!ShowsMarker(i)) continue;
    CBRCoordinate hitPoint{};
    int segment = 0;
    if (m_grid.At(i).HitTest(p, m_grid.MoveStart(i), kHitTolerance, hitPoint, &segment) != kHit) continue;
    const int n = static_cast<int>(i) + 1;
    const int moveN = m_grid.MoveIndex(i) + 1;
    // A contour has at most one proposal; a second click in set mode replaces it.
    auto existing = std::find_if(m_records.begin(), m_records.end(),
                                 [&](const KnifeRecord& r) { return r.elementNumber == n; });
    if (g_setPointMode) {
      // The proposal is the midpoint of the segment in plotter units, where the knife will go.
      const std::vector<CBRPattern*>& doc = DocIndex();
      if (static_cast<std::size_t>(n) > doc.size() || moveN < 1) continue;
      const CBRPattern* element = doc[n - 1];
      const CBRPattern* move = doc[moveN - 1];
      if (!element->GetLine()) continue;
      const std::vector<CBRCoordinate>& pts = element->GetLine()->m_points;
      if (segment < 1 || static_cast<std::size_t>(segment) > pts.size()) continue;
      // Segment 1 runs from the move's start to the first point; segment 3 runs from pts[1] to
      // pts[2].
      const CBRCoordinate a = segment == 1 ? FirstPoint(move) : pts[segment - 2];
      const KnifeRecord record{moveN, n, segment, Midpoint(a, pts[segment - 1])};
      if (existing != m_records.end()) *existing = record;
      else m_records.push_back(record);
      out.repaint = true;
    } else if (g_deletePointMode) {
      if (existing != m_records.end()) {
        m_records.erase(existing);
        out.repaint = true;
      } else {
        out.group = 16;
        // Item 2 when there are no proposals at all, item 3 when there are some but none on this
        // contour.
        out.item = m_records.empty() ? 2 : 3;
      }
    }
  }
  return out;
}

EditOutcome EditSession::ConfirmKnifePoints() {
  if (!KnifeModeOnNow()) return {};
  EndKnifeMode();
  CBRHPGLFile& file = m_doc.GetPlotFile();
  StepRecorder rec(DocIndex());
  // The proposals are taken out first, because RemakeView erases those of changed elements from
  // m_records.
  const std::vector<KnifeRecord> records = std::move(m_records);
  m_records.clear();
  for (const KnifeRecord& r : records) {
    CBRPattern* move = rec.Doc(r.moveNumber);
    if (!move || !rec.Doc(r.elementNumber)) continue;
    rec.Capture(r.elementNumber);
    rec.Capture(r.moveNumber);
    // MoveCutPoint lowers the segment number it is given and takes the move's new point
    // through the same two parameters: both get copies.
    int segment = r.segment;
    int unused = 0;
    // The contour comes first: the move is then set from g_newCutPointX and g_newCutPointY, read
    // straight after this call. If it fails the move stays untouched, and Finish drops whatever
    // did not change.
    if (!file.MoveCutPointAt(nullptr, r.elementNumber, FirstPoint(move), segment, unused)) continue;
    int x = g_newCutPointX;
    int y = g_newCutPointY;
    file.MoveCutPointAt(nullptr, r.moveNumber, {}, x, y);
  }
  Step step;
  step.changes = rec.Finish();
  RemakeChanged(step.changes, rec);
  EditOutcome out;
  if (PushStep(std::move(step))) {
    g_viewEdited = 1;
    out.stepTaken = true;
  }
  out.repaint = true;
  return out;
}

// ---- painting ----

void EditSession::Paint(DrawList& canvas, const ColorRef colors[6], const PageGuideValues& guides) const {
  if (!m_doc.m_fileLoaded || !Indexed()) return;
  // Drawn first so that the page fill lies beneath the labels and lines.
  DrawPageGuides(canvas, guides, m_mapping, colors);
  if (KnifeModeOnNow()) {
    PaintKnife(canvas);
    return;
  }
  const CBRHPGLFile& file = m_doc.GetPlotFile();
  const DrawOptions strokes{&m_strokeGrid, nullptr};
  file.Draw(&m_labelStrokes, colors, canvas, &strokes);
  // The marks are handed over only when something is crossed, so ordinary painting need not
  // consult them.
  const DrawOptions model{&m_grid, m_anyCrossed ? &m_crossed : nullptr};
  file.Draw(&m_viewPatterns, colors, canvas, &model);
  if (Dragging()) {
    const CBRCoordinate a = m_pressPoint, b = m_releasePoint;
    canvas.Polyline(kBlack, {a, {b.x, a.y}, b, {a.x, b.y}, a});
  }
}

void EditSession::PaintKnife(DrawList& canvas) const {
  std::vector<uint32_t> visible;
  // An empty clip stands for the whole drawing, so every element is taken without asking the grid.
  if (canvas.m_clip.Empty()) {
    visible.resize(m_grid.Size());
    for (uint32_t i = 0; i < visible.size(); ++i) visible[i] = i;
  } else {
    m_grid.Query(canvas.m_clip, visible);
  }
  std::vector<CBRCoordinate> path;
  // The contours whose drop point can be chosen, each with its start and cutting direction.
  for (uint32_t i : visible) {
    if (!ShowsMarker(i)) continue;
    const CBRPattern& p = m_grid.At(i);
    const CBRCoordinate start = m_grid.MoveStart(i);
    DrawnPath(p, start, path);
    canvas.Polyline(kMarkerBlue, path);
    canvas.FillCircle(kBlack, start, 5);
    const CBRCoordinate first = FirstPoint(&p);
    // The arrow is turned along the first segment, from the move's start to the line's first
    // point.
    const int angle = SegmentAngle(start.x, start.y, first.x, first.y);
    if (p.m_directionTag == 1) canvas.Text(kBlack, {start.x + 20, start.y + 20}, angle, "-->");
    else if (p.m_directionTag == -1) canvas.Text(kBlack, {start.x + 20, start.y + 20}, angle, "<--");
    else canvas.Text(kBlack, {start.x + 10, start.y + 10}, angle, "-->");
  }
  // Lines the knife does not run round, from their move start.
  for (uint32_t i : visible) {
    const CBRPattern& p = m_grid.At(i);
    if (p.IsMoveLine() || !p.IsLine() || IsClosedAt(p, m_grid.MoveStart(i))) continue;
    DrawnPath(p, m_grid.MoveStart(i), path);
    canvas.Polyline(kOpenLineCyan, path);
  }
  // Proposals are kept in plotter units and mapped at each painting, so they stay in place when
  // the zoom changes.
  for (const KnifeRecord& r : m_records) canvas.FillCircle(kBlack, ToViewPoint(m_mapping, r.point), 2);
}
