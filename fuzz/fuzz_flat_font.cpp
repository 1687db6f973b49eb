// Fuzzes the flat font engine: the input is a text up to its NUL and the bytes of a big font,
// read by ShxFileDataToMem and laid out by PointsCoordinatesOfString, also stretched and turned.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "fontlib/Tesmar.h"

namespace {

const std::string& FontFile() {
  static const std::string path = [] {
    char pattern[] = "/tmp/fuzz-flat-XXXXXX";
    return std::string(mkdtemp(pattern) ? pattern : "/tmp") + "/big.shx";
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const char* bytes = reinterpret_cast<const char*>(data);
  const void* nul = std::memchr(bytes, 0, size < 64 ? size : 64);
  if (!nul) return 0;
  const std::string text(bytes);
  const std::size_t at = text.size() + 1;
  if (std::FILE* f = std::fopen(FontFile().c_str(), "wb")) {
    std::fwrite(bytes + at, 1, size - at, f);
    std::fclose(f);
  }
  if (PointsCoordinatesOfString(text.c_str(), FontFile().c_str(), CPoint{10, 20},
                                CRect{0, 0, 0, 0}, 12.0f, 2, 30)) {
    PointsCoordinatesStretch(CRect{0, 0, 100, 50});
    PointsCoordinatesRotate(CPoint{5, 5}, 45.0);
  }
  FreeTempMem();
  return 0;
}
