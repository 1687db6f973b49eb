// The recent-file list and its profile file, an ini file of "[group]" lines and key=value lines.
// Paths are kept as bytes; a line break in a path would break the file, so such a path is not
// listed.
#include "app/RecentFiles.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/FileReplace.h"

namespace {
constexpr const char* kGroup = "[Recent File List]";

// A file that cannot be opened gives no lines, so Load ends with an empty list and Save writes a
// new profile. Dropping the '\r' lets a file with CRLF endings match kGroup exactly.
std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}
}  // namespace

RecentFileList::RecentFileList(std::string profilePath) : profilePath_(std::move(profilePath)) {}

std::string RecentFileList::DefaultProfilePath() {
  std::string base;
  // A relative XDG_CONFIG_HOME is passed over in favour of HOME. With neither usable the path is
  // empty, which keeps the list in memory only.
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/') {
    base = config;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::string(home) + "/.config";
  } else {
    return {};
  }
  return base + "/Brelunsoft V1.0/brelunsoft.ini";
}

void RecentFileList::Load() {
  entries_.clear();
  if (profilePath_.empty()) return;
  std::string slots[kSize];
  bool inGroup = false;
  for (const std::string& line : ReadLines(profilePath_)) {
    if (!line.empty() && line[0] == '[') {
      inGroup = line == kGroup;
      continue;
    }
    if (!inGroup || line.rfind("File", 0) != 0) continue;
    std::size_t eq = line.find('=');
    // Accepts exactly one digit from 1 to 4: "File3=/a.plt" has '=' at index 5 and fills slots[2],
    // while "File12=" has it at 6 and is skipped. A repeated key overwrites the earlier one.
    if (eq != 5 || line[4] < '1' || line[4] > '0' + kSize) continue;
    slots[line[4] - '1'] = line.substr(eq + 1);
  }
  // Order comes from the key numbers, not from the order of the lines. Empty slots close up, so
  // File1 and File3 alone become entries 0 and 1, and a duplicate keeps its first place.
  for (const std::string& s : slots)
    if (!s.empty() && std::find(entries_.begin(), entries_.end(), s) == entries_.end()) entries_.push_back(s);
}

bool RecentFileList::Save() const {
  if (profilePath_.empty()) return true;
  std::ostringstream out;
  bool inGroup = false, written = false;
  auto writeGroup = [&] {
    out << kGroup << "\n";
    for (std::size_t i = 0; i < entries_.size(); ++i) out << "File" << (i + 1) << "=" << entries_[i] << "\n";
    written = true;
  };
  // The new group goes where the old header stood. Its old lines are dropped because inGroup stays
  // true until the next header.
  for (const std::string& line : ReadLines(profilePath_)) {
    if (!line.empty() && line[0] == '[') {
      inGroup = line == kGroup;
      if (inGroup) {
        writeGroup();
        continue;
      }
    }
    if (!inGroup) out << line << "\n";
  }
  // A profile without the group gets it appended at the end.
  if (!written) writeGroup();
  std::error_code ec;
  // The error code keeps a failure from throwing; the result comes from the write alone.
  std::filesystem::create_directories(std::filesystem::path(profilePath_).parent_path(), ec);
  return WriteFileBytes(profilePath_, out.str());
}

void RecentFileList::Add(const std::string& path) {
  if (path.empty() || path.find_first_of("\r\n") != std::string::npos) return;
  // Removing before inserting moves a known path to the front: a, b, c with c added becomes c, a,
  // b.
  entries_.erase(std::remove(entries_.begin(), entries_.end(), path), entries_.end());
  entries_.insert(entries_.begin(), path);
  if (entries_.size() > kSize) entries_.resize(kSize);
  Save();
}

void RecentFileList::Remove(const std::string& path) {
  auto end = std::remove(entries_.begin(), entries_.end(), path);
  // An unknown path leaves the profile file untouched.
  if (end == entries_.end()) return;
  entries_.erase(end, entries_.end());
  Save();
}
