// CShapeTextLayout: the two font slots, the shape-byte interpreter and the layout that places a
// string's characters side by side, fits them to the record's box, scales and rotates them.
// One object serves one export call; the fonts behind its slots come from the shared cache.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "fontlib/ShapeEntity.h"
#include "fontlib/ShapeFont.h"
#include "fontlib/Tesmar.h"

namespace tesmar {

struct FontSlot {
  int kind = kNoFont;
  int above = 0;
  int below = 0;
  int largestLength = 0;
  std::string path;
  std::shared_ptr<const FontData> font;
};

// The extent of a run of entities.
struct CharBox {
  double minX = 1e14, minY = 1e14, maxX = -1e14, maxY = -1e14;
  void Take(const CShapeEntity& e) { e.Extent(minX, minY, maxX, maxY); }
  void Take(const CharBox& b);
};

// GetShape's kind argument: which slot a code is looked up in.
inline constexpr int kNormalSlot = 2;
inline constexpr int kBigSlot = 1;

class CShapeTextLayout {
 public:
  CShapeTextLayout() = default;
  virtual ~CShapeTextLayout() = default;

  void SetParam(const _FontDispPurpoAdjParam& param) { m_param = param; }

  // Recognises the file and reads it into the slot its kind belongs to. result (may be null)
  // gets 2 for the normal slot and 1 for the big slot. True when an index was read in full.
  bool LoadFont(const std::string& path, int* result = nullptr);
  // The same for a font already in memory.
  bool LoadFont(std::shared_ptr<const FontData> font, const std::string& path, int* result);

  // 1 when code was found in the slot of kind (kNormalSlot, kBigSlot) and interpreted, else 0.
  int GetShape(unsigned code, int kind, CShapeGroup& group);

  // Interprets one character's shape bytes (name first) into entities of group.
  int ShapeByteInterpreter(const unsigned char* bytes, std::size_t size, int kind,
                           CShapeGroup& group);

  // Lays param's text out into group. 1 when every character was found, 0 when some were not,
  // -1 when a layout is already running.
  int LayoutText(const _FontDispPurpoAdjParam& param, CShapeGroup& group);

  // The drawing exports' layouts, on the record given to SetParam: characters side by side, 0.15
  // apart, scaled by 50, turned y-down and moved to the record's origin. ForDc then scales about
  // the screen's lower-left corner and rotates; Plain rotates first. 1 when every character was
  // found, else 0.
  int LayoutTextForDc(const char* text, CShapeGroup& group);
  int LayoutTextPlain(const char* text, CShapeGroup& group);

  const FontSlot& NormalSlot() const { return m_normal; }
  const FontSlot& BigSlot() const { return m_big; }
  double Advance() const { return m_advance; }
  int MissingCount() const { return m_missing; }
  // Boundaries of the last layout: character i owns entities [b[i], b[i+1]).
  const std::vector<int>& CharBounds() const { return m_bounds; }

 private:
  void EmptySlot(FontSlot& slot);
  int PlaceForScreen(const char* text, CShapeGroup& group, int& base);
  void ScaleOnScreen(CShapeGroup& group, int base) const;
  void RotateOnScreen(CShapeGroup& group, int base) const;

  FontSlot m_normal;
  FontSlot m_big;
  double m_scale = 1.0;
  double m_advance = 0.0;
  int m_missing = 0;
  std::vector<int> m_bounds;
  std::vector<CharBox> m_charBoxes;
  std::vector<double> m_charShifts;
  _FontDispPurpoAdjParam m_param;
};

// Splits a string into character codes: a byte of 0x80 or more followed by one of 0x40 or
// more forms a double-byte code for the big slot; anything else is a single-byte code.
struct TextChar {
  unsigned code;
  int kind;
};
std::vector<TextChar> SplitText(const char* text);

// The interpreter on its own, for engines with a unit of their own: one shape (name first) into
// group, lengths divided by unit and multiplied by scale (which codes 3 and 4 change). Returns
// the final x of the current point.
double InterpretShape(const unsigned char* bytes, std::size_t size, double unit, bool bigShape,
                      double& scale, CShapeGroup& group);

// Start and end, in degrees, of a fractional arc (code 11) from its two offsets and octant byte.
void FractionalArcDegrees(unsigned startOffset, unsigned endOffset, unsigned octant,
                          double& startDeg, double& endDeg);

}  // namespace tesmar
