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
  std::string out;
  out.reserve(folder.size() + name.size() + 1);
  for (char c : folder) out.push_back(c == '\\' ? '/' : c);
  if (!out.empty() && out.back() != '/') out.push_back('/');
  std::size_t i = 0;
  while (i < name.size() && (name[i] == '/' || name[i] == '\\')) ++i;
  for (; i < name.size(); ++i) out.push_back(name[i] == '\\' ? '/' : name[i]);
  return out;
}

std::string ResolveNoCase(const std::string& path) {
  if (path.empty() || Exists(path)) return path;
  std::string done;
  std::string part;
  std::string candidate;
  std::size_t pos = 0;
  if (path.front() == '/') {
    done.push_back('/');
    pos = 1;
  }
  while (pos < path.size()) {
    std::size_t next = path.find('/', pos);
    if (next == std::string::npos) next = path.size();
    part.assign(path, pos, next - pos);
    const bool last = next >= path.size();
    pos = next + 1;
    if (part.empty()) continue;
    candidate.assign(done).append(part);
    if (!Exists(candidate)) {
      bool found = false;
      if (DIR* d = ::opendir(done.empty() ? "." : done.c_str())) {
        while (dirent* e = ::readdir(d)) {
          if (SameNoCase(e->d_name, part)) {
            candidate.assign(done).append(e->d_name);
            found = true;
            break;
          }
        }
        ::closedir(d);
      }
      if (!found) return path;
    }
    done.swap(candidate);
    if (!last || path.back() == '/') done.push_back('/');
  }
  return done;
}

}  // namespace tesmar
