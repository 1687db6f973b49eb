// What the text exports share: the one lock that keeps layouts apart (they use program-wide
// state), loading a record's two fonts, and drawing a text through a line sink. Qt-free, so the
// painter adapter stays a thin shell and the tests reach the same code.
#pragma once

#include <mutex>
#include <string>

#include "fontlib/LineSink.h"
#include "fontlib/ShapeTextLayout.h"

namespace tesmar {

std::mutex& ExportLock();

// Loads folder + bigFont (empty: "RuvoFont.shx") and folder + "English.shx", each found in any
// case. How many of the two loaded.
int LoadTextFonts(CShapeTextLayout& layout, const std::string& folder, const char* bigFont);

enum class DrawLayout {
  kPlain,  // ShapeDrawInfo: the default record, rotated, then scaled
  kForDc,  // ShapeDrawInfoEx, ShapeDrawInfoEx_Ex: the record's scale, then its rotation
  kBoxed,  // ShapeDrawInfoEx_Ex_: fitted to the record's box, shown upright within it
};

// Lays text out as the drawing export of that layout does and draws it into sink. folder and
// bigFont as the export was given them. False for an empty or over-long text, an unknown
// library folder or when neither font loads; status (may be null) as for ShapePointsArr.
bool DrawShapeText(DrawLayout how, const char* text, const char* folder, const char* bigFont,
                   const _FontDispPurpoAdjParam& param, LineSink& sink, int* status);

}  // namespace tesmar
