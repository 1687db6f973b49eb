// The program's file-type registration for the desktop, at user level under $XDG_DATA_HOME: a
// desktop entry that opens plot files with this program, a MIME package that gives *.plt, *.hpg
// and *.hp2 the type "application/vnd.hp-hpgl", and the program's icon. The program registers
// at every start and writes only what differs; it becomes the type's default application only
// when the user has none.
#pragma once

#include <string>
#include <vector>

#include "app/AppStart.h"

struct RegistrationPaths {
  std::string program;     // the program's path (Exec=)
  std::string currentDir;  // the program's folder (Path=)
  std::string dataHome;    // $XDG_DATA_HOME, else ~/.local/share
  std::string configHome;  // $XDG_CONFIG_HOME, else ~/.config (mimeapps.list)
  std::string iconPng;     // the icon's PNG bytes; empty writes none
  // The desktop's other default-application lists (mimeapps.list and defaults.list in
  // $XDG_CONFIG_DIRS and the applications folders of $XDG_DATA_DIRS); a default there counts.
  std::vector<std::string> otherDefaultLists;
  bool runTools = true;    // run update-mime-database / update-desktop-database when installed
};

// dataHome and configHome from the environment.
RegistrationPaths DefaultRegistrationPaths(const std::string& program, const std::string& currentDir);

class XdgRegistrar : public Registrar {
 public:
  explicit XdgRegistrar(RegistrationPaths paths) : paths_(std::move(paths)) {}
  bool Register() override;
  bool Unregister() override;
  // Files written (or removed) by the last call.
  int Changes() const { return changes_; }

  std::string DesktopFile() const;
  std::string MimePackageFile() const;
  std::string IconFile() const;
  std::string MimeAppsFile() const;
  // The texts written.
  std::string DesktopEntry() const;
  static std::string MimePackage();

 private:
  bool WriteIfDiffers(const std::string& path, const std::string& bytes);
  RegistrationPaths paths_;
  int changes_ = 0;
};

// A desktop entry's Exec= argument: quoted, with '"', '`', '$' and '\' escaped, and the
// value's own backslash escape on top.
std::string DesktopExecQuote(const std::string& path);
