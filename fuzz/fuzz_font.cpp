// Fuzzes font loading and layout through the library's own entry point: the input is a flag
// byte, a text up to its NUL and the bytes of a font file, which is written into a scratch
// folder as the normal font or the big font (the other slot gets a small valid font).
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fontlib/Tesmar.h"
#include "tests/fontlib/FontBuilder.h"

namespace {

const std::string& Folder() {
  static const std::string dir = [] {
    char pattern[] = "/tmp/fuzz-font-XXXXXX";
    return std::string(mkdtemp(pattern) ? pattern : "/tmp") + "/";
  }();
  return dir;
}

// Each file gets a modification time of its own, so the cache never hands out an earlier input.
void WriteFile(const std::string& path, const std::string& bytes) {
  static long stamp = 1;
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  const struct timespec times[2] = {{stamp, 0}, {stamp, 0}};
  ++stamp;
  utimensat(AT_FDCWD, path.c_str(), times, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const unsigned flags = data[0];
  std::size_t i = 1;
  std::string text;
  while (i < size && data[i] != 0 && text.size() < 64) text += char(data[i++]);
  if (i < size && data[i] == 0) ++i;
  if (text.empty()) text = "A";
  const std::string font(reinterpret_cast<const char*>(data + i), size - i);

  const std::string& dir = Folder();
  const std::string other =
      (flags & 1) ? fontbuild::ShapeFont({{'A', "\x02\x01\x14\x10"}, {' ', "\x02\x40"}})
                  : fontbuild::BigFont({{0xb0a1, "\x02\x01\x14\x10"}});
  WriteFile(dir + "English.shx", (flags & 1) ? other : font);
  WriteFile(dir + "Big.shx", (flags & 1) ? font : other);

  std::vector<int> xs(4096), ys(4096);
  int count = 0, status = 0;
  const int x = int(flags >> 4) * 1000, y = 0;
  const double width = 0.5, height = 0.6, spacing = 0.2;
  const double angle = double(flags & 0x0e) * 15.0, scale = 1.0;
  dov_TextPloterFormat(count, xs.data(), ys.data(), int(xs.size()), text.c_str(), "Big.shx",
                       dir.c_str(), x, y, width, height, spacing, angle, scale, 2.0, &status);
  if (status == TESMAR_DONE || status == TESMAR_MISSING_CHARS) {
    if (count < 0 || count > int(xs.size()) || count % 2 != 0) __builtin_trap();
  }
  return 0;
}
