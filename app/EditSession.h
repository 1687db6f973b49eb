// The view's editing state, free of any window: the display copy of the document's elements,
// the line type, the drag, the undo history and the knife drop point proposals. The view turns
// mouse events, keys and commands into calls here (points in the display copy's units) and
// repaints, shows a message or marks the job modified as the outcome says.
//
// Every edit is made on the document's list, in plotter units and by element number; display
// element n is then made again from document element n. So the two lists never drift apart,
// whatever the display's truncation does to midpoints and the automatic drop point rule.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "app/ViewMapping.h"
#include "model/document/Document.h"
#include "model/document/LabelStrokes.h"
#include "model/plot/PlotDraw.h"

// Knife drop point mode and its click action (exactly one of set and delete is 1 while the
// mode is on). User-interface thread only.
extern int g_knifePointMode;
extern int g_setPointMode;
extern int g_deletePointMode;
// Knife drop points were moved: the job differs from its file although the document's modified
// flag may be clear. File Open and File Close ask to save when it is set.
extern int g_viewEdited;

// The display point of a plotter point: divided by the mapping's divisor (truncated toward
// zero), then moved by its origin, as the display copy's elements are made.
CBRCoordinate ToViewPoint(const ViewMapping& mapping, CBRCoordinate p);

// Line types of Line Cut and Line Draw.
enum EditAction : int { kEditNone = 0, kEditLineCut = 1, kEditLineDraw = 256 };

// What a call changed, for the view to act on.
struct EditOutcome {
  bool repaint = false;
  bool stepTaken = false;     // an undo step was recorded
  bool modified = false;      // the document's modified flag was set
  int group = -1, item = -1;  // a message of the text table to show
  bool HasMessage() const { return group >= 0; }
};

// A proposed knife drop point, in plotter units: the element's start goes to the midpoint of
// its segment `segment` (1 = from the move start to the first point).
struct KnifeRecord {
  int moveNumber = 0;     // element numbers from 1, the same in both lists
  int elementNumber = 0;
  int segment = 0;
  CBRCoordinate point{};  // the segment's integer midpoint
};

// The page values the page guides are drawn from.
struct PageGuideValues {
  int pageCount = 1;
  int32_t pageWidth = 0, pageHeight = 0;  // plotter units
  int visionFlag = 0;                     // 1: pages of the border table
  int32_t modelMaxX = 0, modelMaxY = 0;
  int32_t borders[11] = {};               // B(0)..B(10) in plotter units
};

// The cutting zone of each page in colour 4 and a line in RGB(200, 0, 200) at each inner page
// border, at the mapping's offset and scale.
void DrawPageGuides(DrawList& canvas, const PageGuideValues& values, const ViewMapping& mapping,
                    const ColorRef colors[6]);

// Direction of the segment from (x1, y1) to (x2, y2) in tenths of a degree, -900..2700, worked
// in float as the markers have always turned their arrows.
int SegmentAngle(int x1, int y1, int x2, int y2);

// The zoom level after Zoom In (in) or Zoom Out: 1..30, not below 6 in knife drop point mode;
// unchanged without a file.
int NextZoomLevel(int level, bool in, bool knifeMode, bool fileLoaded);

class EditSession {
 public:
  static constexpr std::size_t kMaxUndoSteps = 999;
  static constexpr double kHitTolerance = 3.0;      // device pixels
  static constexpr float kMarkerMinLength = 10.0f;  // display units

  explicit EditSession(CBrelunsoft1Doc& doc);

  // ---- layout ----
  // Copies the document's list into the display list through the mapping (as the view's
  // re-layout does), then indexes it (AdoptLayout).
  void Relayout(const ViewMapping& mapping);
  // The display list was just rebuilt from the document's through the mapping: turns the labels
  // into strokes for display and indexes both for painting and hit tests.
  void AdoptLayout(const ViewMapping& mapping);
  const ViewMapping& Mapping() const { return m_mapping; }
  // The list the view rebuilds on each re-layout (then calls AdoptLayout).
  PatternList& DisplayList() { return m_viewPatterns; }
  // A file was opened or closed: no history, no knife mode or proposals, no line type, no drag.
  void Reset();
  // The font call for label strokes (tests give a fake).
  void SetLabelStrokes(TextStrokesFunction strokes) { m_strokes = std::move(strokes); }

  // ---- state ----
  bool FileLoaded() const { return m_doc.m_fileLoaded; }
  // The display list is the one the index was made from (an open empties it before the
  // re-layout; nothing is painted or hit in between).
  bool Indexed() const { return m_viewIndex.size() == m_viewPatterns.size(); }
  // A file is loaded and no job is being sent: editing commands and the mouse act.
  bool CanEdit() const;
  int EditActionValue() const { return m_editAction; }
  int EditPen() const { return m_editPen; }
  bool Dragging() const { return m_buttonDown && m_dragged; }
  const PatternList& ViewPatterns() const { return m_viewPatterns; }
  const PatternList& LabelStrokes() const { return m_labelStrokes; }
  const std::vector<KnifeRecord>& KnifeRecords() const { return m_records; }
  std::size_t UndoSteps() const { return m_history.size(); }
  // Bytes the undo history holds (elements kept and their points).
  std::size_t HistoryBytes() const;

  // ---- line type and editing commands ----
  EditOutcome LineCut();     // 32779
  EditOutcome LineDraw();    // 32780
  EditOutcome CancelEdit();  // 32782, right click, language switch
  // 32960 (pen 4: cut), 32961 (pen 1: draw), 32963 (0: neither; pens stay).
  EditOutcome OuterContour(int pen);
  // 32993 (tag -1, clockwise on the machine), 32994 (tag +1): closed knife contours only.
  EditOutcome CuttingDirection(int tag);
  EditOutcome Undo();  // Ctrl+Z

  // ---- mouse, in display units ----
  EditOutcome Press(CBRCoordinate p);
  EditOutcome Move(CBRCoordinate p);
  EditOutcome Release(CBRCoordinate p);
  EditOutcome RightClick();

  // ---- knife drop points ----
  EditOutcome KnifeModeOn();   // 32915
  EditOutcome SetPointMode();  // 32955
  EditOutcome DeletePointMode();  // 32954
  EditOutcome ConfirmKnifePoints();  // 32956
  EditOutcome QuitKnifePoints();     // 32957
  EditOutcome Escape();
  bool KnifeModeOnNow() const { return g_knifePointMode && (g_setPointMode || g_deletePointMode); }

  // ---- painting ----
  // Records what the view shows into the canvas (its clip is the visible part): nothing without
  // a file; else the page guides, then either the model or, in knife drop point mode, the
  // markers, the proposals and the open lines.
  void Paint(DrawList& canvas, const ColorRef colors[6], const PageGuideValues& guides) const;

 private:
  // One element's change, kept as small as it can be undone exactly: its old pen, its old
  // direction when its points were only turned round (and closed), or the whole element.
  struct Change {
    int number = 0;  // element number from 1
    enum class Kind : uint8_t { Pen, Reversed, Whole } kind = Kind::Pen;
    int oldPen = 0;
    int oldTag = 0;
    bool closingPointAdded = false;      // Reversed: the turn appended a closing point
    std::unique_ptr<CBRPattern> before;  // Whole
  };
  struct Step {
    std::vector<Change> changes;
    bool flags = false;  // the outer-contour flags before the step
    int outerCut = 0, outerPen = 0;
  };
  class StepRecorder;

  EditOutcome ClickOrDrag(CBRCoordinate release);
  bool ApplyLineType(std::size_t index, StepRecorder& rec);
  EditOutcome KnifeClick(CBRCoordinate p);
  bool ShowsMarker(std::size_t index) const;
  void EndKnifeMode();
  void RemakeView(int number, const CBRPattern& source);  // display element n from document element n
  void RemakeChanged(const std::vector<Change>& changes, const StepRecorder& rec);
  bool PushStep(Step step);
  void ClearDrag();
  const std::vector<CBRPattern*>& DocIndex();
  void Candidates(const DrawRect& rect, std::vector<uint32_t>& out) const;
  void PaintKnife(DrawList& canvas) const;

  CBrelunsoft1Doc& m_doc;
  ViewMapping m_mapping;
  TextStrokesFunction m_strokes;
  PatternList m_viewPatterns;
  std::vector<PatternIter> m_viewIndex;
  std::vector<CBRPattern*> m_docIndex;  // the document's elements by number - 1
  PatternGrid m_grid;
  PatternList m_labelStrokes;
  PatternGrid m_strokeGrid;

  int m_editAction = kEditNone;
  int m_editPen = 0;
  CBRCoordinate m_pressPoint{}, m_releasePoint{};
  bool m_buttonDown = false;
  bool m_dragged = false;
  std::vector<uint8_t> m_crossed;  // display elements the drag crosses
  bool m_anyCrossed = false;

  std::deque<Step> m_history;
  std::vector<KnifeRecord> m_records;
};
