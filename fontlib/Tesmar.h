// Tesmar's public interface: every export, the text-format record and the point types that
// cross the library boundary. Exports have C linkage so a program can bind them by name;
// everything else in the library is hidden. A drawing target is a QPainter, passed by pointer.
#pragma once

#include <cstdint>

#include "fontlib/CSArray.h"

#define TESMAR_API extern "C" __attribute__((visibility("default")))

class QPainter;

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
  explicit _FontDispPurpoAdjParam(std::intptr_t e1 = 0, std::intptr_t e2 = 0)
      : extra1(e1), extra2(e2) {}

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
  std::intptr_t extra1;  // the QPainter* of the drawing exports that take only the record
  std::intptr_t extra2;  // carried along, never read
};

// Integer points and rectangles of the flat engine and the drawing exports.
struct CPoint {
  int x;
  int y;
};
struct CRect {
  int left;
  int top;
  int right;
  int bottom;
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

inline constexpr double kArcMarker = 1e10;

// ---- Drawing with the painter's own pen and transform. False for a null painter, an empty
// text or when neither font loads; status (may be null) as for ShapePointsArr. Arcs are drawn as
// chords within a quarter pixel.

// The default record's layout at (50, 100), y down; point, rectangle and the two doubles are
// accepted and have no effect.
TESMAR_API bool ShapeDrawInfo(const char* text, const char* folder, const char* bigFont,
                              CPoint point, CRect rect, double d1, double d2, QPainter* painter,
                              int* status);
// The record's origin, scale and rotation, y down; text and fonts from the arguments.
TESMAR_API bool ShapeDrawInfoEx(const char* text, const char* folder, const char* bigFont,
                                _FontDispPurpoAdjParam param, QPainter* painter, int* status);
// As ShapeDrawInfoEx with the record's text and folder; the painter is param.extra1.
TESMAR_API bool ShapeDrawInfoEx_Ex(_FontDispPurpoAdjParam param, int* status);
// The record's text fitted to its box (as ShapePointsArr lays it out), shown upright in the box
// on the y-down painter param.extra1.
TESMAR_API bool ShapeDrawInfoEx_Ex_(_FontDispPurpoAdjParam param, int* status);

// ---- The sample-text dialog: shows param, and on OK leaves the chosen record in it. False on
// Cancel, without a QApplication or off the application's thread.
TESMAR_API bool ShapeGetSampleTextFormatDefine(_FontDispPurpoAdjParam& param);

// ---- The flat engine: one big font at a time, integer start-end pairs in one point list.
TESMAR_API bool ShxFileDataToMem(const char* path);
TESMAR_API int LocationOfCharacterInsShxFile(std::uint16_t code);
TESMAR_API void FreeTempMem();
// Appends origin + scale x the shape, turned by angle degrees counter-clockwise about centre,
// reading at most count bytes of it. The number of points added, or -1.
TESMAR_API int PointsCoordinates(const unsigned char* bytes, CPoint origin, CPoint centre,
                                 double scale, double angle, int count);
TESMAR_API int PointsCoordinates_Debug(const unsigned char* bytes, CPoint origin, CPoint centre,
                                       double scale, double angle, int count);
TESMAR_API int PointsCoordinates_back(const unsigned char* bytes, CPoint origin, CPoint centre,
                                      double scale, double angle, int count);
// The first character of text (or all of it) from the big font at path, height high, spacing
// apart, turned by angle degrees about origin, stretched into box unless it is empty.
TESMAR_API CSArray<CPoint>* PointsCoordinatesOfCharacter(const char* text, const char* path,
                                                         CPoint origin, CRect box, float height,
                                                         int spacing, int angle);
TESMAR_API CSArray<CPoint>* PointsCoordinatesOfString(const char* text, const char* path,
                                                      CPoint origin, CRect box, float height,
                                                      int spacing, int angle);
TESMAR_API CSArray<CPoint>* PointsCoordinatesArrayOfString(const char* text, const char* path,
                                                           CPoint origin, CRect box, float height,
                                                           int spacing, int angle,
                                                           CSArray<CPoint>* out);
TESMAR_API bool DrawShxFormatText(QPainter* painter);
TESMAR_API CPoint PointAfterRotate(CPoint p, double angle, bool rotate);
TESMAR_API int PointsCoordinatesStretch(CRect rect);
TESMAR_API int PointsCoordinatesRotate(CPoint centre, double angle);
TESMAR_API CPoint MiddlePoint(CPoint a, CPoint b);
// Solves the n x n system a x = b (a row by row); 1 with x in b, 0 when singular.
TESMAR_API int agaus(double* a, double* b, int n);
// The centre of the circle through three points; (INT_MIN, INT_MIN) when they are collinear.
TESMAR_API CPoint CenterPoint(CPoint a, CPoint b, CPoint c);
// Start angle in degrees of a fractional arc (code 11) with these offsets and octant byte.
TESMAR_API double GetStartAngle(double startOffset, double endOffset, double radius,
                                signed char octant);

// ---- Path, file and system utilities. Each refuses a wrong key and touches nothing.
TESMAR_API const char* GetExecFilePath(const char* key);
TESMAR_API const char* GetExecPath(const char* key);
TESMAR_API const char* GetExePthNm(const char* key);
// The folder of the loaded library itself, with a trailing '/'; NULL for a wrong key.
TESMAR_API const char* GetExePath(const char* key);
// Serial numbers of the CD-ROM drives holding an ISO 9660 medium, ending with a 0 entry; the
// caller frees the array with free().
TESMAR_API std::uint32_t* GetCDSerNum(const char* key);
TESMAR_API bool IsDirExist(const char* path, const char* key);
TESMAR_API bool IsFileExist(const char* pattern, const char* key);
TESMAR_API bool CreateDirEx(const char* path, const char* key);
TESMAR_API bool RemoveDirEx(const char* path, const char* key);
TESMAR_API bool RemoveMyFile(const char* path, const char* key);
TESMAR_API bool SetFileStatus(const char* pattern, const char* key, int attributes);
TESMAR_API bool IsWin98(const char* key);
TESMAR_API bool IsWinNT(const char* key);
// 0 ends the session, 1 halts, 2 restarts, 3 powers off; the mode's flags, or -1.
TESMAR_API int EixtWin(std::uint32_t mode, const char* key);
TESMAR_API void DelSpeFile_AfReboot(const char* path, const char* key);
TESMAR_API bool _rud_Check_InstaceName(const char* name, void* module, const char* key);
TESMAR_API bool SingleProcess(const char* key);

// ---- Mailboxes shared between processes: an int or a string of at most 303 bytes.
TESMAR_API int _dov_PostMSG(int value, const char* key);
TESMAR_API int _dov_PostMSG_Ex(int value, const char* key, const char* name);
TESMAR_API int _dov_ReceiveMSG(const char* key);
TESMAR_API int _dov_ReceiveMSG_Ex(const char* key, const char* name);
TESMAR_API int _dov_PostMSG_String(const char* text, const char* key);
// Copies the string into out, which must hold 304 bytes.
TESMAR_API int _dov_ReceiveMSG_String(char*& out, const char* key);

// ---- Library module entry points; the library has no classes to hand out.
TESMAR_API std::int32_t DllGetClassObject(const void* classId, const void* interfaceId,
                                          void** object);
TESMAR_API std::int32_t DllCanUnloadNow();
TESMAR_API std::int32_t DllRegisterServer();
