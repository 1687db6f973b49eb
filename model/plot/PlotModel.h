// The in-memory model of one plot job: a file object that owns an ordered list of typed
// elements, each carrying a polyline, a label or another command kept as raw text.
// Coordinates are 32-bit plotter units (40 per millimetre). Label texts are bytes, never decoded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <variant>
#include <vector>

// Element kinds. 50..54 are the line kinds.
enum PatternKind : int {
  kKindLine = 50,          // a line as read
  kKindOuterContour = 51,  // outer contour of a piece
  kKindInnerContour = 52,  // closed inner contour
  kKindReserved = 53,      // nothing makes it; counts as a line
  kKindSplitPiece = 54,    // piece made by splitting or page clipping
  kKindLabel = 55,
  kKindOther = 56,
};

inline bool IsLineKind(int kind) { return kind >= kKindLine && kind <= kKindSplitPiece; }

struct CBRCoordinate {
  int32_t x = 0;
  int32_t y = 0;
  friend bool operator==(const CBRCoordinate&, const CBRCoordinate&) = default;
};

// A polyline. The point chain is contiguous; a "node" is an index into it, and kNoPoint stands
// for the null node (before the head, after the tail). Walks that remove or insert points must
// take the next index before changing the chain, as with any list.
class CBRLine {
 public:
  static constexpr std::size_t kNoPoint = static_cast<std::size_t>(-1);

  CBRLine() = default;
  CBRLine(std::string command, int pen, int lineType, int readWord)
      : m_command(std::move(command)), m_lineType(lineType), m_readWord(readWord), m_pen(pen) {}

  std::string m_command = "PU";  // "PU" move, "PD" draw, "PUPD" first point a move, rest drawn
  int m_lineType = 0;            // 60 for LT without parameter, 60+n for LT n; 0 until an LT
  int m_readWord = 0;            // 1 when read from a file, 0 in Reverse's working copy
  int m_pen = 0;
  bool m_skipAutoCut = false;    // lines that carry it are skipped by the automatic drop point
  CBRLine* m_next = nullptr;     // next piece of the same line after clipping at page borders
  std::vector<CBRCoordinate> m_points;

  void AddPoint(int32_t x, int32_t y) { m_points.push_back({x, y}); }
  void InsertPointAtHead(int32_t x, int32_t y) { m_points.insert(m_points.begin(), {x, y}); }
  void RemoveHeadPoint();
  void RemoveTailPoint();
  void RemovePoint(std::size_t node);
  void RemoveAllPoints() { m_points.clear(); }

  // node kNoPoint means the head. Writes that node's x and y and returns the following node,
  // kNoPoint at the end (or when the chain is empty, leaving x and y alone).
  std::size_t GetNextPoint(std::size_t node, int32_t& x, int32_t& y) const;
  std::size_t Head() const { return m_points.empty() ? kNoPoint : 0; }
  std::size_t Tail() const { return m_points.empty() ? kNoPoint : m_points.size() - 1; }

  // The defaults stay when there is no point.
  void GetFirstPoint(int32_t& x, int32_t& y) const;
  void GetLastPoint(int32_t& x, int32_t& y) const;
  int GetPointClass() const;   // 0 no point, 1 one point, 2 more
  int GetSegmentCount() const; // points minus one; 1 for a single point; 0 when empty
  bool IsSinglePoint() const { return m_points.size() == 1; }
  float GetLength() const;     // float sum of segment lengths in point order
  void Reverse();
  // The values passed in are replaced by the first point, then combined with the others.
  void GetMaxCorner(int32_t& x, int32_t& y) const;
  void GetMinCorner(int32_t& x, int32_t& y) const;
  void Offset(int32_t dx, int32_t dy);

  std::size_t PointCount() const { return m_points.size(); }

  // HPGL text (HpglWriter.cpp). With penSwitch, "SP<pen>;" comes first.
  void WriteText(std::string& out, bool penSwitch) const;
  // A half-cut line as alternating drawn and pen-up runs of dashLength plotter units each.
  // penAt is where the pen stands before a "PD" line (null when unknown).
  void WriteDashed(std::string& out, int dashLength, const CBRCoordinate* penAt) const;
};

// A label, and also the label settings in force while reading or writing.
class CBRLBStr {
 public:
  int m_pen = 1;
  char m_terminator = 3;  // ETX
  int m_origin = 1;       // LO code
  int m_lineType = 0;
  float m_width = 0.1879f;  // SI, centimetres
  float m_height = 0.269f;
  float m_run = 0.0f;       // DI
  float m_rise = 0.0f;
  std::string m_text;       // bytes as read
  CBRCoordinate m_position;

  CBRCoordinate GetPosition() const { return m_position; }
  void Offset(int32_t dx, int32_t dy);
  void Scale(double fx, double fy);
  CBRLBStr Clone() const { return *this; }
  // HPGL text (HpglWriter.cpp): the switched settings commands, then the move and the label.
  void WriteText(std::string& out, bool sp, bool dt, bool di, bool si, bool lo) const;
};

class CBROtherStr {
 public:
  explicit CBROtherStr(std::string text = {}) : m_text(std::move(text)) {}
  std::string m_text;
  // The stored command text, ended with ';' (HpglWriter.cpp).
  void WriteText(std::string& out) const;
};

class CBRPattern {
 public:
  using Payload = std::variant<std::monostate, CBRLine, CBRLBStr, CBROtherStr>;

  CBRPattern() = default;
  CBRPattern(int kind, Payload payload, int pieceId = 0)
      : m_kind(kind), m_pieceId(pieceId), m_payload(std::move(payload)) {}

  int m_kind = kKindLine;
  int m_pieceId = 0;       // piece number, 0 = none
  int m_directionTag = 0;  // stored by ReverseCutLines and ClassifyContours
  int m_linkStart = 0;     // id of the matching neighbour line at the start / end (PUPD lines)
  int m_linkEnd = 0;
  int m_startJoins = 0;    // how many other open-line ends meet the first / last point
  int m_endJoins = 0;
  int m_cutOrder = 0;      // cut-order number of the page writer
  Payload m_payload;

  CBRLine* GetLine() { return std::get_if<CBRLine>(&m_payload); }
  const CBRLine* GetLine() const { return std::get_if<CBRLine>(&m_payload); }
  CBRLBStr* GetLabel() { return std::get_if<CBRLBStr>(&m_payload); }
  const CBRLBStr* GetLabel() const { return std::get_if<CBRLBStr>(&m_payload); }
  CBROtherStr* GetOther() { return std::get_if<CBROtherStr>(&m_payload); }
  const CBROtherStr* GetOther() const { return std::get_if<CBROtherStr>(&m_payload); }

  bool IsLine() const { return IsLineKind(m_kind) && GetLine() != nullptr; }
  bool IsMoveLine() const { return IsLine() && GetLine()->m_command == "PU"; }
  bool IsPupdLine() const { return IsLine() && GetLine()->m_command == "PUPD"; }
  int GetPen() const;  // line or label: its pen; other kinds 1
  void SetPen(int pen);
  void MakeMove();     // a line's command becomes "PU"
  // line: first point; label: position; otherwise the default.
  CBRCoordinate GetStartPoint(CBRCoordinate fallback) const;
  void GetMaxCorner(int32_t& x, int32_t& y) const;
  void GetMinCorner(int32_t& x, int32_t& y) const;
  bool Offset(int32_t dx, int32_t dy);  // false for kinds other than lines and labels
  // Each x divided by fx and each y by fy, truncated; a label's SI width and height too.
  void Scale(double fx, double fy);
  // A line or label with a copy of its payload; any other kind without payload.
  CBRPattern Clone() const;

  // ---- knife drop points (KnifeCutPoint.cpp) ----
  // Moves the start of a closed contour to the operator's point: on a "PU" line the point
  // becomes (segment, y); on a "PD" line to the midpoint of that segment (1 = from `point`, the
  // move start, to the first point). False for elements that are not PU or PD lines.
  bool MoveCutPoint(CBRCoordinate point, int& segment, int& y);

  // ---- hit tests (PlotDraw.cpp); the move start begins a "PD" line's segment 1 ----
  // 1 when a drawn segment passes within `tolerance` of the point, 0 when none does, 2 for
  // elements that draw no line (moves, labels, other commands, lines without points). On a hit,
  // hitPoint is the end point of the nearest such segment and *segment its number.
  int HitTest(CBRCoordinate point, CBRCoordinate moveStart, double tolerance, CBRCoordinate& hitPoint,
              int* segment = nullptr) const;
  // 1 when a drawn segment meets the rectangle spanned by the two corners, 0 when none does,
  // 2 as for HitTest.
  int IntersectsRect(CBRCoordinate corner1, CBRCoordinate corner2, CBRCoordinate moveStart) const;
};

using PatternList = std::list<CBRPattern>;
struct HpglWriteOptions;  // model/HpglWriter.h
class DrawList;           // model/plot/PlotDraw.h
struct DrawOptions;
using PatternIter = PatternList::iterator;

// Pen colours are kept as COLORREF values: 0x00BBGGRR.
using ColorRef = uint32_t;

class CBRHPGLFile {
 public:
  // Reads the six pen colours from the settings keys "color0".."color5".
  CBRHPGLFile();
  // Without touching the settings file (tests, benchmarks, scratch models).
  struct NoSettings {};
  explicit CBRHPGLFile(NoSettings);

  CBRHPGLFile(const CBRHPGLFile&) = delete;
  CBRHPGLFile& operator=(const CBRHPGLFile&) = delete;

  bool m_writeLabelPen = false;  // write the SP of the next label / of the next line
  bool m_writeLinePen = false;
  int m_labelCount = 0;
  int m_lineCount = 0;
  int m_otherCount = 0;
  int m_totalCount = 0;
  int m_lastKind = 0;            // kind of the last line or label made by the reader
  CBRLBStr m_labelState;         // label settings in force while writing
  ColorRef m_penColors[6] = {};
  PatternList m_patterns;

  // Every list operation takes an optional list; null means m_patterns.
  PatternList& GetPatternList() { return m_patterns; }
  PatternList& List(PatternList* list) { return list ? *list : m_patterns; }
  const PatternList& List(const PatternList* list) const { return list ? *list : m_patterns; }

  // Element n counts from 1 in list order; a number past the end means the last element.
  // Null for an empty list or n below 1.
  CBRPattern* GetPatternAt(PatternList* list, int n);
  PatternIter IteratorAt(PatternList* list, int n);

  // Empties the target and appends a clone of every source element in order.
  void CopyPatterns(const PatternList* source, PatternList* target);
  void RemoveAll(PatternList* list);

  // Largest / smallest x and y over all line points and label positions (starting from 0 /
  // from 10,000,000).
  void GetMaxCorner(const PatternList* list, int32_t& x, int32_t& y) const;
  bool GetMinCorner(const PatternList* list, int32_t& x, int32_t& y) const;
  bool Offset(PatternList* list, int32_t dx, int32_t dy);
  void Scale(PatternList* list, float factor);

  bool OffsetAt(PatternList* list, int n, int32_t dx, int32_t dy);
  bool SetPenAt(PatternList* list, int n, int pen);
  bool MakeMoveAt(PatternList* list, int n);

  // Appends the HPGL text of the list's elements in list order (HpglWriter.cpp). Returns the
  // number of elements written, 0 when no list is given.
  int WriteAll(const PatternList* list, std::string& out) const;
  int WriteAll(const PatternList* list, std::string& out, const HpglWriteOptions& options) const;

  // Appends an element at the tail of the list.
  CBRPattern& Append(PatternList* list, CBRPattern pattern);

  // ---- page writer (PageWriter.cpp) ----
  // Writes the list (null: m_patterns) as the job at path with the program's settings and page
  // values; see WritePages in model/PageWriter.h. False when nothing or not all was written.
  bool WritePages(const std::string& path, const PatternList* list, bool flagA, bool flagB);

  // ---- contours (ContourClassify.cpp) ----
  void MarkClosedContours(PatternList* list);
  void ClassifyContours(PatternList* list);
  void SetLineDirection(PatternList* list, int wantedTag);
  void ReverseCutLines(PatternList* list, int tag);
  void SetOuterContourPen(PatternList* list, int pen);

  // ---- knife drop points on element n (KnifeCutPoint.cpp); false when there is no element ----
  bool AutoSetCutPointAt(PatternList* list, int n);
  bool MoveCutPointAt(PatternList* list, int n, CBRCoordinate point, int& segment, int& y);

  // ---- drawing (PlotDraw.cpp) ----
  // Records the list's lines into the canvas, each in the colour of its pen class (colors are
  // the six m_penColors), outer contours (kind 51) after everything else so they lie on top.
  // Labels and other commands draw nothing here.
  void Draw(const PatternList* list, const ColorRef colors[6], DrawList& canvas,
            const DrawOptions* options = nullptr) const;
};

// The COLORREF of a settings colour 0xRRGGBB (red and blue bytes swapped).
ColorRef ColorRefFromSetting(int value);
