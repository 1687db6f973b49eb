// Case-insensitive lookup of font paths: the exact path is tried first (one stat), and only a
// miss lists folders: the file's own folder, and further up only folders missing as written.
#include "fontlib/FontPath.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "fontlib/Tesmar.h"
#include "fontlib/TesmarKeys.h"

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
  std::string trimmed = path;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  const std::size_t slash = trimmed.find_last_of('/');
  const std::string name = slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
  std::string parent = slash == std::string::npos ? std::string() : trimmed.substr(0, slash + 1);
  if (name.empty()) return path;
  // Only the folders that do not exist as written are looked for, from the nearest one up.
  if (!parent.empty() && !Exists(parent)) {
    const std::string found = ResolveNoCase(parent);
    if (found == parent) return path;
    parent = found;
    if (parent.back() != '/') parent.push_back('/');
  }
  std::string result;
  if (DIR* d = ::opendir(parent.empty() ? "." : parent.c_str())) {
    while (dirent* e = ::readdir(d)) {
      if (SameNoCase(e->d_name, name)) {
        result.assign(parent).append(e->d_name);
        break;
      }
    }
    ::closedir(d);
  }
  if (result.empty()) return path;
  if (path.back() == '/') result.push_back('/');
  return result;
}

namespace {
bool HasSeparator(const char* s) { return std::strchr(s, '/') || std::strchr(s, '\\'); }
}  // namespace

bool FolderOfRecord(const char* folder, std::string& dir) {
  if (folder && folder[0] != 0 && HasSeparator(folder)) {
    dir = JoinFontPath(folder, "");
    return true;
  }
  const char* own = GetExePath(kTesmarPathKey);
  if (!own) return false;
  dir = own;
  if (folder && folder[0] != 0) dir = JoinFontPath(ResolveNoCase(JoinFontPath(dir, folder)), "");
  return true;
}

bool LibraryFontFolder(std::string& dir) {
  const char* own = GetExePath(kTesmarPathKey);
  if (!own) return false;
  dir = JoinFontPath(ResolveNoCase(JoinFontPath(own, "FONTS")), "");
  return true;
}

bool FolderOfArguments(const char* folder, std::string& dir) {
  if (folder && folder[0] != 0) {
    dir = JoinFontPath(folder, "");
    return true;
  }
  return LibraryFontFolder(dir);
}

}  // namespace tesmar
