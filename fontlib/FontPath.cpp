// Case-insensitive lookup of font paths: the exact path is tried first (one stat), and only a
// miss walks the folders, one directory listing per component that does not match as written.
#include "fontlib/FontPath.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

namespace tesmar {
namespace {

bool Exists(const std::string& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0;
}

bool SameNoCase(const char* a, const std::string& b) {
  std::size_t i = 0;
  for (; a[i] && i < b.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return a[i] == 0 && i == b.size();
}

}  // namespace

std::string JoinFontPath(const std::string& folder, const std::string& name) {
  std::string out = folder;
  std::replace(out.begin(), out.end(), '\\', '/');
  std::string n = name;
  std::replace(n.begin(), n.end(), '\\', '/');
  while (!n.empty() && n.front() == '/') n.erase(n.begin());
  if (!out.empty() && out.back() != '/') out += '/';
  return out + n;
}

std::string ResolveNoCase(const std::string& path) {
  if (path.empty() || Exists(path)) return path;
  std::string done;
  std::size_t pos = 0;
  if (path.front() == '/') {
    done = "/";
    pos = 1;
  }
  while (pos <= path.size()) {
    std::size_t next = path.find('/', pos);
    if (next == std::string::npos) next = path.size();
    const std::string part = path.substr(pos, next - pos);
    pos = next + 1;
    if (part.empty()) continue;
    std::string candidate = done + part;
    if (!Exists(candidate)) {
      const std::string dir = done.empty() ? "." : done;
      bool found = false;
      if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d)) {
          if (SameNoCase(e->d_name, part)) {
            candidate = done + e->d_name;
            found = true;
            break;
          }
        }
        ::closedir(d);
      }
      if (!found) return path;
    }
    done = candidate;
    if (pos <= path.size()) done += '/';
  }
  return done;
}

}  // namespace tesmar
