// The text-to-points pair, the library's own folder, and what the text exports share. Fonts are
// opened by full path (the process's current directory is never touched), and the integer
// export checks the caller's capacity before it writes a single entry.
#include <dlfcn.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "fontlib/FontPath.h"
#include "fontlib/ShapeTextLayout.h"
#include "fontlib/TextExports.h"
#include "fontlib/Tesmar.h"
#include "fontlib/TesmarKeys.h"

namespace tesmar {

// Where every laid-out text lands; emptied again by each export call.
CSArray<Vertex> g_resultPoints(5, 10);
const Vertex g_defaultPoint{50.0, 100.0, 0.0};

namespace {
bool LoadNoCase(CShapeTextLayout& layout, const std::string& path);
}  // namespace

std::mutex& ExportLock() {
  static std::mutex lock;
  return lock;
}

int LoadTextFonts(CShapeTextLayout& layout, const std::string& folder, const char* bigFont) {
  const char* big = bigFont && bigFont[0] ? bigFont : "RuvoFont.shx";
  int loaded = 0;
  if (LoadNoCase(layout, JoinFontPath(folder, big))) ++loaded;
  if (LoadNoCase(layout, JoinFontPath(folder, "English.shx"))) ++loaded;
  return loaded;
}

namespace {

bool FitsField(const char* s) { return s == nullptr || std::strlen(s) < 256; }
bool Terminated(const char (&field)[256]) { return std::memchr(field, 0, 256) != nullptr; }

// The path as written first; only a file that is not there is looked for in another case.
bool LoadNoCase(CShapeTextLayout& layout, const std::string& path) {
  std::string used = path;
  auto font = LoadFontFile(used);
  if (!font) {
    used = ResolveNoCase(path);
    if (used != path) font = LoadFontFile(used);
  }
  if (!font || font->kind == kNoFont) return false;
  layout.LoadFont(std::move(font), used, nullptr);  // a cut-short index still draws what it has
  return true;
}

// Lays the record's text out into group; false when the record is refused.
bool LayOut(_FontDispPurpoAdjParam param, int* status, CShapeGroup& group) {
  if (status) *status = TESMAR_REFUSED;
  if (!Terminated(param.text) || !Terminated(param.bigFontFile) || !Terminated(param.fontFolder))
    return false;
  if (param.text[0] == 0) return false;
  std::string dir;
  if (!FolderOfRecord(param.fontFolder, dir) || dir.size() >= sizeof param.fontFolder)
    return false;
  std::strcpy(param.fontFolder, dir.c_str());

  CShapeTextLayout layout;
  layout.SetParam(param);
  LoadTextFonts(layout, dir, param.bigFontFile);
  const int laid = layout.LayoutText(param, group);
  if (laid < 0) return false;
  if (status) *status = laid == 1 ? TESMAR_DONE : TESMAR_MISSING_CHARS;
  return true;
}

}  // namespace
}  // namespace tesmar

using namespace tesmar;

TESMAR_API CSArray<Vertex>* ShapePointsArr(_FontDispPurpoAdjParam param, int* status) {
  std::lock_guard<std::mutex> lock(ExportLock());
  CShapeGroup group;
  if (!LayOut(param, status, group)) return nullptr;
  group.Flatten(&g_resultPoints);
  return &g_resultPoints;
}

TESMAR_API bool dov_TextPloterFormat(int& count, int* xs, int* ys, int capacity, const char* text,
                                     const char* bigFont, const char* fontFolder, const int& x,
                                     const int& y, const double& width, const double& height,
                                     const double& spacing, const double& angle,
                                     const double& scale, double chordTolerance, int* status) {
  if (status) *status = TESMAR_REFUSED;
  if (!text || !text[0] || !FitsField(text) || !FitsField(bigFont) || !FitsField(fontFolder))
    return false;
  if (capacity > 0 && (!xs || !ys)) return false;

  _FontDispPurpoAdjParam param(0, 0);
  std::strcpy(param.text, text);
  std::strcpy(param.bigFontFile, bigFont ? bigFont : "");
  std::strcpy(param.fontFolder, fontFolder ? fontFolder : "");
  const Vertex origin{double(x), double(y), 0.0};
  param.origin = origin;
  param.scale = TextScale{scale, origin};
  param.rotate = TextRotate{-angle, origin};
  param.frame.vAlign = 16;
  param.frame.hAlign = 2;
  param.frame.alignCode = 18;
  param.effects = TextEffects{};
  const double n = double(std::strlen(text));
  param.box.corner0 = origin;
  param.box.corner1 = origin + Vertex{n * width * 10000, height * 10000, 0.0};
  param.size = TextSize{height * 10000, width * 10000, spacing * 10000};

  std::lock_guard<std::mutex> lock(ExportLock());
  int laid = TESMAR_REFUSED;
  CShapeGroup group;
  g_resultPoints.Empty();  // what an earlier ShapePointsArr left there
  if (!LayOut(param, &laid, group)) return false;
  // The strokes ShapePointsArr would give, with every arc turned into chords while the points
  // are still doubles.
  static std::vector<int> xy;  // kept between calls (under the lock) to spare allocations
  xy.clear();
  group.IntSegments(chordTolerance, kMaxChordsPerArc, xy);

  const int needed = int(xy.size() / 2);
  count = needed;
  if (needed <= 0) {
    if (status) *status = laid == TESMAR_MISSING_CHARS ? TESMAR_MISSING_CHARS : TESMAR_REFUSED;
    return false;
  }
  if (needed > capacity) {
    if (status) *status = TESMAR_ARRAYS_TOO_SMALL;
    return false;
  }
  for (int i = 0; i < needed; ++i) {
    xs[i] = xy[2 * std::size_t(i)];
    ys[i] = xy[2 * std::size_t(i) + 1];
  }
  if (status) *status = laid;
  return true;
}

TESMAR_API const char* GetExePath(const char* key) {
  static char sPath[4096];
  static std::once_flag once;
  if (!key || std::strcmp(key, kTesmarPathKey) != 0) return nullptr;
  std::call_once(once, [] {
    Dl_info info{};
    if (!::dladdr(reinterpret_cast<void*>(&GetExePath), &info) || !info.dli_fname) return;
    std::string file = info.dli_fname;
    if (char* real = ::realpath(file.c_str(), nullptr)) {
      file = real;
      std::free(real);
    }
    const std::size_t slash = file.find_last_of('/');
    std::string dir = slash == std::string::npos ? std::string("./") : file.substr(0, slash + 1);
    if (dir.size() < sizeof sPath) std::strcpy(sPath, dir.c_str());
  });
  return sPath[0] ? sPath : nullptr;
}
