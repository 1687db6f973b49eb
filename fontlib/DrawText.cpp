// The drawing exports without their painter: the folder rule of each, the two fonts, the layout
// and the entities drawn into a line sink. ShapeDrawInfoEx_Ex_ lays out y-up like the points
// export, so it is mirrored within its box to stand upright on a y-down painter.
#include <cstring>

#include "fontlib/FontPath.h"
#include "fontlib/TextExports.h"

namespace tesmar {

bool DrawShapeText(DrawLayout how, const char* text, const char* folder, const char* bigFont,
                   const _FontDispPurpoAdjParam& param, LineSink& sink, int* status) {
  if (status) *status = TESMAR_REFUSED;
  if (!text || text[0] == 0 || !std::memchr(text, 0, sizeof param.text)) return false;
  std::string dir;
  if (!(how == DrawLayout::kBoxed ? FolderOfRecord(folder, dir) : FolderOfArguments(folder, dir)))
    return false;

  std::lock_guard<std::mutex> lock(ExportLock());
  CShapeTextLayout layout;
  _FontDispPurpoAdjParam record = how == DrawLayout::kPlain ? _FontDispPurpoAdjParam(0, 0) : param;
  layout.SetParam(record);
  if (LoadTextFonts(layout, dir, bigFont) == 0) return false;

  CShapeGroup group;
  int laid = 1;
  switch (how) {
    case DrawLayout::kPlain:
      laid = layout.LayoutTextPlain(text, group);
      break;
    case DrawLayout::kForDc:
      laid = layout.LayoutTextForDc(text, group);
      break;
    case DrawLayout::kBoxed:
      std::memcpy(record.text, text, std::strlen(text) + 1);
      laid = layout.LayoutText(record, group);
      // y' = corner0.y + corner1.y - y: the box's top and bottom trade places.
      group.Affine(1.0, 0.0, -1.0, record.box.corner0.y + record.box.corner1.y);
      break;
  }
  group.Draw(sink);
  if (status) *status = laid == 1 ? TESMAR_DONE : laid == 0 ? TESMAR_MISSING_CHARS : TESMAR_DONE;
  return true;
}

}  // namespace tesmar
