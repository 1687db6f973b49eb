// Tesmar's public interface: the text-to-points exports, the text-format record and the point
// type that cross the library boundary. Exports have C linkage so the main program can bind
// them by name at load time; everything else in the library is hidden.
#pragma once

#include "fontlib/CSArray.h"

#define TESMAR_API extern "C" __attribute__((visibility("default")))

// The key that the path utilities compare with their last argument.
inline constexpr char kTesmarPathKey[] = "TesmarKey";

struct Vertex {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  Vertex& operator+=(const Vertex& o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  Vertex& operator-=(const Vertex& o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  friend Vertex operator+(Vertex a, const Vertex& b) { return a += b; }
  friend Vertex operator-(Vertex a, const Vertex& b) { return a -= b; }
  friend bool operator==(const Vertex&, const Vertex&) = default;
};

struct TextSize {
  double height = 18.0;
  double width = 12.0;
  double spacing = 6.0;
};
struct TextBox {
  Vertex corner0{50.0, 100.0, 0.0};
  Vertex corner1{800.0, 130.0, 0.0};
};
struct TextFrame {
  int vAlign = 16;  // 8 up, 16 centre, 32 down
  int hAlign = 1;   // 1 left, 2 centre, 4 right
  int alignCode = 17;
  TextBox savedBox;
};
struct TextEffects {
  bool italic = false;
  bool bold = false;
  bool underline = false;
};
struct TextRotate {
  double angle = 0.0;  // degrees, minus the caller's angle
  Vertex centre{50.0, 100.0, 0.0};
};
struct TextScale {
  double factor = 1.0;
  Vertex centre{50.0, 100.0, 0.0};
};

// The text-format record. The string fields hold at most 255 bytes and a NUL; the text is the
// plot file's own bytes (GBK for double-byte characters).
struct _FontDispPurpoAdjParam {
  explicit _FontDispPurpoAdjParam(int e1 = 0, int e2 = 0) : extra1(e1), extra2(e2) {}

  Vertex origin{50.0, 100.0, 0.0};
  TextSize size;
  TextBox box;
  TextFrame frame;
  TextEffects effects;
  TextRotate rotate;
  TextScale scale;
  char bigFontFile[256] = "ChineseSimp.SHX";
  char fontFolder[256] = "";
  // "Ruvo CAD " and nine GBK characters.
  char text[256] =
      "Ruvo CAD \xc8\xed\xbc\xfe\xd2\xfd\xc1\xec\xca\xb1\xb4\xfa\xb3\xb1\xc1\xf7\xa3\xa1";
  int extra1;
  int extra2;
};

// What became of a text. The main program needs it to tell an operator that a label came out
// incomplete, and to retry with bigger arrays.
enum TesmarStatus : int {
  TESMAR_DONE = 0,              // every character drawn
  TESMAR_MISSING_CHARS = 1,     // drawn, but some characters are in no loaded font
  TESMAR_ARRAYS_TOO_SMALL = 2,  // nothing written; count holds the number of entries needed
  TESMAR_REFUSED = 3,           // empty or over-long text, no font folder, or no points at all
};

// Lays text out with the fonts of fontFolder and writes its strokes as start-end pairs:
// (xs[2k], ys[2k]) to (xs[2k+1], ys[2k+1]). width, height and spacing are in units of 10000;
// x and y are not scaled. Arcs come as chords whose distance from the true arc stays below
// chordTolerance (in the same units as x and y). True when points were written; status (may be
// null) tells whether every character was found or how many entries are needed.
TESMAR_API bool dov_TextPloterFormat(int& count, int* xs, int* ys, int capacity, const char* text,
                                     const char* bigFont, const char* fontFolder, const int& x,
                                     const int& y, const double& width, const double& height,
                                     const double& spacing, const double& angle,
                                     const double& scale, double chordTolerance, int* status);

// Lays the record's text out into the library's own result array: polylines as start-end pairs
// and each arc as a marked triple (centre, start, end, each with kArcMarker added to x and y).
// The array belongs to the library and is emptied by the next call. NULL when refused.
TESMAR_API CSArray<Vertex>* ShapePointsArr(_FontDispPurpoAdjParam param, int* status);

// The folder of the loaded library itself, with a trailing '/'; NULL for a wrong key.
TESMAR_API const char* GetExePath(const char* key);

inline constexpr double kArcMarker = 1e10;
