// The recent-file list of the profile "Brelunsoft V1.0": four paths, newest first, kept in
// $XDG_CONFIG_HOME/Brelunsoft V1.0/brelunsoft.ini, group "Recent File List", keys File1..File4.
#pragma once

#include <string>
#include <vector>

class RecentFileList {
 public:
  static constexpr int kSize = 4;

  // The profile file; empty keeps the list in memory only (tests).
  explicit RecentFileList(std::string profilePath = {});
  // $XDG_CONFIG_HOME (else ~/.config) + "/Brelunsoft V1.0/brelunsoft.ini".
  static std::string DefaultProfilePath();

  void Load();
  // Writes the group, keeping the profile's other lines; false when the file cannot be written.
  bool Save() const;

  // Puts path first (once); the oldest beyond four leaves. Saves.
  void Add(const std::string& path);
  // Removes the path (an entry that no longer opens). Saves.
  void Remove(const std::string& path);
  const std::vector<std::string>& Entries() const { return entries_; }

 private:
  std::string profilePath_;
  std::vector<std::string> entries_;
};
