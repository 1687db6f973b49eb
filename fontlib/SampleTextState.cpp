// The sample-text dialog's state between calls and its window-free rules.
#include "fontlib/SampleTextState.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <strings.h>

#include "fontlib/FontPath.h"

namespace tesmar {

_FontDispPurpoAdjParam g_formatCopy(0, 0);
std::string g_fontFolder;
int g_sampleComboIndex = 0;

namespace {
// GBK bytes, so a title has to pass through Utf8FromGbk before it is shown. Entry i here and entry
// i of kFiles describe the same language, so both tables must keep the same order.
const char* const kTitles[kLanguageCount] = {"\xbc\xf2\xcc\xe5", "\xb7\xb1\xcc\xe5",
                                             "\xc8\xd5\xce\xc4", "\xba\xab\xce\xc4"};
const char* const kFiles[kLanguageCount] = {"ChineseSimp.SHX", "ChineseTrad.shx",
                                            "Japanese.shx", "Korean.shx"};
}  // namespace

const char* LanguageTitle(int index) {
  return index >= 0 && index < kLanguageCount ? kTitles[index] : nullptr;
}
const char* LanguageFontFile(int index) {
  return index >= 0 && index < kLanguageCount ? kFiles[index] : nullptr;
}

// Undoes VerticalAlign: 8, 16 and 32 come back as they went in, while an unknown value such as 5
// gives radio 1 and is therefore collected as 16.
int VerticalRadio(int vAlign) {
  switch (vAlign) {
    case 8: return 0;
    case 32: return 2;
    default: return 1;
  }
}
int HorizontalRadio(int hAlign) {
  switch (hAlign) {
    case 2: return 1;
    case 4: return 2;
    default: return 0;
  }
}

std::vector<FontFileEntry> ListShxFiles(const std::string& folder) {
  std::vector<FontFileEntry> files;
  DIR* d = ::opendir(folder.c_str());
  if (!d) return files;
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    // The length test comes first because the suffix is found by subtracting 4; it also drops a
    // file named just ".shx".
    if (name.size() <= 4 || name[0] == '.' ||
        ::strcasecmp(name.c_str() + name.size() - 4, ".shx") != 0)
      continue;
    struct stat st{};
    // stat follows symbolic links, so a link to a regular file is listed, while a dangling link or
    // a folder named "x.shx" is not.
    if (::stat(JoinFontPath(folder, name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    files.push_back({name.substr(0, name.size() - 4), name});
  }
  ::closedir(d);
  // readdir promises no order. The comparison is by byte, so "Z.shx" comes before "a.shx".
  std::sort(files.begin(), files.end(),
            [](const FontFileEntry& a, const FontFileEntry& b) { return a.file < b.file; });
  return files;
}

bool SampleFontFolder(std::string& folder) {
  if (g_fontFolder.empty() && !LibraryFontFolder(g_fontFolder)) return false;
  folder = g_fontFolder;
  return true;
}

}  // namespace tesmar

#include <iconv.h>

namespace tesmar {
namespace {
std::string Convert(const char* to, const char* from, const std::string& in) {
  iconv_t cd = ::iconv_open(to, from);
  if (cd == iconv_t(-1)) return {};
  std::string out;
  char buf[512];
  char* src = const_cast<char*>(in.data());
  std::size_t left = in.size();
  while (left > 0) {
    char* dst = buf;
    std::size_t room = sizeof buf;
    const std::size_t r = ::iconv(cd, &src, &left, &dst, &room);
    // Appended before the error is looked at, because iconv may have converted good text ahead of
    // the byte it stopped at.
    out.append(buf, std::size_t(dst - buf));
    // E2BIG only means buf is full, and the next round goes on from src. A character cut off at
    // the end of the input also lands here, which brings left down to 0 and ends the loop.
    if (r == std::size_t(-1) && errno != E2BIG) {  // a byte that does not convert: step over it
      ++src;
      --left;
    }
  }
  ::iconv_close(cd);
  return out;
}
}  // namespace

std::string Utf8FromGbk(const std::string& gbk) { return Convert("UTF-8", "GBK", gbk); }
std::string GbkFromUtf8(const std::string& utf8) { return Convert("GBK", "UTF-8", utf8); }

int EdgeCode(int left, int top, int right, int screenLeft, int screenTop, int screenRight) {
  if (left <= screenLeft) return 1;
  if (right >= screenRight) return 4;
  if (top <= screenTop) return 8;
  return 0;
}

// With the screen's left at 0 and a width of 400, edge 1 gives hx = -397, so columns 0 to 2 stay
// visible. Edge 0 returns x and y unchanged.
void HiddenPosition(int edge, int x, int y, int width, int height, int screenLeft, int screenTop,
                    int screenRight, int& hx, int& hy) {
  hx = x;
  hy = y;
  if (edge == 1) hx = screenLeft - width + 3;
  if (edge == 4) hx = screenRight - 3;
  if (edge == 8) hy = screenTop - height + 3;
}

}  // namespace tesmar
