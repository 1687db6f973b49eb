// The desktop entry, MIME package, icon and default-application line of the registration.
// The update tools are run by path search with fixed arguments, never through a shell.
#include "app/Registration.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

#include "platform/FileReplace.h"

// The tools started below get this process's own environment. POSIX leaves declaring it to the
// program.
extern char** environ;

namespace {
constexpr const char* kMimeType = "application/vnd.hp-hpgl";
constexpr const char* kDesktopName = "brelunsoft.desktop";

// The variable counts only when it holds an absolute path; an empty or relative value is treated
// as unset. With HOME=/home/u and no XDG_DATA_HOME, the fallback ".local/share" gives
// "/home/u/.local/share". With no HOME either the result is empty, which Register and Unregister
// take as having no place to write.
std::string EnvHome(const char* variable, const char* fallback) {
  if (const char* v = std::getenv(variable); v && *v == '/') return v;
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/" + fallback;
  return {};
}

// Waits until the tool has ended. Neither a failed start nor the exit status is reported, so a
// desktop without these tools still counts as registered.
void RunTool(const char* tool, const std::string& folder) {
  std::vector<std::string> args{tool, folder};
  std::vector<char*> argv;
  // The pointers refer to the strings' own buffers, so args must neither change nor go away before
  // the spawn.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Descriptors 1 and 2 are redirected in the child only; this program's own output is untouched.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  if (posix_spawnp(&pid, tool, &actions, nullptr, argv.data(), environ) == 0) {
    int status;
    // Collects the child, which would otherwise remain as a zombie, and lets a second tool start
    // only after the first has finished.
    waitpid(pid, &status, 0);
  }
  posix_spawn_file_actions_destroy(&actions);
}

// The value of key in the group of an ini-style file; empty when missing.
std::string IniValue(const std::string& text, const std::string& group, const std::string& key) {
  // The first match in the group wins. A key written with nothing after "=" gives the same empty
  // result as a missing key.
  std::istringstream in(text);
  std::string line;
  bool inGroup = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '[') {
      // The whole line must equal the header, so any other header ends the group.
      inGroup = line == "[" + group + "]";
      continue;
    }
    // rfind with position 0 tests for a prefix only. Including the "=" keeps a longer key that
    // begins with the same text from matching.
    if (inGroup && line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  }
  return {};
}
}  // namespace

RegistrationPaths DefaultRegistrationPaths(const std::string& program, const std::string& currentDir) {
  RegistrationPaths p;
  p.program = program;
  p.currentDir = currentDir;
  p.dataHome = EnvHome("XDG_DATA_HOME", ".local/share");
  p.configHome = EnvHome("XDG_CONFIG_HOME", ".config");
  // Splits a colon-separated list and keeps absolute folders only: "/etc/xdg::conf" yields just
  // "/etc/xdg". The fallback applies when the variable is unset or empty, not when its entries are
  // all dropped.
  auto folders = [](const char* variable, const char* fallback) {
    const char* v = std::getenv(variable);
    std::string list = v && *v ? v : fallback;
    std::vector<std::string> out;
    std::string folder;
    std::istringstream in(list);
    while (std::getline(in, folder, ':'))
      if (!folder.empty() && folder[0] == '/') out.push_back(folder);
    return out;
  };
  for (const std::string& f : folders("XDG_CONFIG_DIRS", "/etc/xdg")) p.otherDefaultLists.push_back(f + "/mimeapps.list");
  // Without this check an empty dataHome would turn into paths under "/applications".
  if (!p.dataHome.empty()) {
    p.otherDefaultLists.push_back(p.dataHome + "/applications/mimeapps.list");
    p.otherDefaultLists.push_back(p.dataHome + "/applications/defaults.list");
  }
  for (const std::string& f : folders("XDG_DATA_DIRS", "/usr/local/share:/usr/share")) {
    p.otherDefaultLists.push_back(f + "/applications/mimeapps.list");
    p.otherDefaultLists.push_back(f + "/applications/defaults.list");
  }
  return p;
}

// Two layers of escaping, in this order. The path /a$b first becomes "/a\$b" with its quotes, then
// "/a\\$b". A backslash in the path ends up as four.
std::string DesktopExecQuote(const std::string& path) {
  std::string quoted = "\"";
  for (char c : path) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    quoted += c;
  }
  quoted += '"';
  // The desktop entry's value escapes: a backslash is written twice.
  std::string value;
  for (char c : quoted) {
    if (c == '\\') value += '\\';
    value += c;
  }
  return value;
}

std::string XdgRegistrar::DesktopFile() const { return paths_.dataHome + "/applications/" + kDesktopName; }
std::string XdgRegistrar::MimePackageFile() const { return paths_.dataHome + "/mime/packages/brelunsoft.xml"; }
std::string XdgRegistrar::IconFile() const { return paths_.dataHome + "/icons/hicolor/64x64/apps/brelunsoft.png"; }
std::string XdgRegistrar::MimeAppsFile() const { return paths_.configHome + "/mimeapps.list"; }

std::string XdgRegistrar::DesktopEntry() const {
  // Line breaks in a path would start new keys; such a path is written without them.
  auto oneLine = [](std::string s) {
    for (char& c : s)
      if (c == '\n' || c == '\r') c = ' ';
    return s;
  };
  std::string e;
  e += "[Desktop Entry]\n";
  e += "Type=Application\n";
  e += "Name=brelunsoft\n";
  e += "Comment=Prepares cutting jobs and sends them to the cutting machine\n";
  // %f stays outside the quotes, because it is the field code the desktop replaces with the file
  // to open.
  e += "Exec=" + oneLine(DesktopExecQuote(paths_.program)) + " %f\n";
  e += "Path=" + oneLine(paths_.currentDir) + "\n";
  e += "Icon=brelunsoft\n";
  e += "MimeType=" + std::string(kMimeType) + ";\n";
  e += "Terminal=false\n";
  e += "Categories=Graphics;Engineering;\n";
  return e;
}

// The type is spelled out here and must stay equal to kMimeType, or the desktop entry would claim
// a type that no file name maps to.
std::string XdgRegistrar::MimePackage() {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
         "  <mime-type type=\"application/vnd.hp-hpgl\">\n"
         "    <comment>HPGL plot file</comment>\n"
         "    <glob pattern=\"*.plt\"/>\n"
         "    <glob pattern=\"*.hpg\"/>\n"
         "    <glob pattern=\"*.hp2\"/>\n"
         "  </mime-type>\n"
         "</mime-info>\n";
}

// True means the file now holds these bytes, whether or not it had to be written. Only a real
// write raises changes_, which later decides whether the update tools run.
bool XdgRegistrar::WriteIfDiffers(const std::string& path, const std::string& bytes) {
  std::string old;
  if (ReadFileBytes(path, old) && old == bytes) return true;
  std::error_code ec;
  // The error code is not looked at: if the folder could not be made, the write below fails and
  // reports it.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  if (!WriteFileBytes(path, bytes)) return false;
  ++changes_;
  return true;
}

bool XdgRegistrar::Register() {
  changes_ = 0;
  if (paths_.dataHome.empty()) return false;
  bool ok = WriteIfDiffers(DesktopFile(), DesktopEntry());
  // Remembers the count after the desktop entry, so that a rise caused by the MIME package can be
  // told apart from it.
  const int desktopChanges = changes_;
  // The call stands left of "&& ok" so that it runs even after an earlier step has failed.
  ok = WriteIfDiffers(MimePackageFile(), MimePackage()) && ok;
  const bool mimeChanged = changes_ > desktopChanges;
  if (!paths_.iconPng.empty()) ok = WriteIfDiffers(IconFile(), paths_.iconPng) && ok;

  // The default application only when the user has chosen none.
  if (!paths_.configHome.empty()) {
    std::string list;
    // The result is not needed: with no list yet, the text stays empty and a new file is built
    // from it.
    ReadFileBytes(MimeAppsFile(), list);
    // A line written by an earlier start also counts as a default, so later starts add nothing.
    bool hasDefault = !IniValue(list, "Default Applications", kMimeType).empty();
    for (const std::string& other : paths_.otherDefaultLists) {
      std::string text;
      // Once one list names a default, the remaining files are not read.
      if (!hasDefault && ReadFileBytes(other, text)) hasDefault = !IniValue(text, "Default Applications", kMimeType).empty();
    }
    if (!hasDefault) {
      const std::string line = std::string(kMimeType) + "=" + kDesktopName + "\n";
      std::size_t group = list.find("[Default Applications]\n");
      if (group == std::string::npos) {
        // Closes an unfinished last line first, or the header would be glued to it.
        if (!list.empty() && list.back() != '\n') list += '\n';
        list += "[Default Applications]\n" + line;
      } else {
        // Inserting right behind the header keeps the line inside its group, whatever groups
        // follow.
        list.insert(group + std::string("[Default Applications]\n").size(), line);
      }
      ok = WriteIfDiffers(MimeAppsFile(), list) && ok;
    }
  }
  if (paths_.runTools && changes_ > 0) {
    // This tool is given the mime folder, the parent of the packages folder where the file was
    // written.
    if (mimeChanged) RunTool("update-mime-database", paths_.dataHome + "/mime");
    RunTool("update-desktop-database", paths_.dataHome + "/applications");
  }
  return ok;
}

// Removing a file that does not exist is neither a change nor an error, so a repeated call still
// succeeds. A failure on one file does not stop the others from being removed.
bool XdgRegistrar::Unregister() {
  changes_ = 0;
  if (paths_.dataHome.empty()) return false;
  bool ok = true;
  for (const std::string& file : {DesktopFile(), MimePackageFile(), IconFile()}) {
    std::error_code ec;
    if (std::filesystem::remove(file, ec)) ++changes_;
    if (ec) ok = false;
  }
  // Our default line leaves; a default the user chose stays.
  std::string list;
  if (!paths_.configHome.empty() && ReadFileBytes(MimeAppsFile(), list)) {
    const std::string line = std::string(kMimeType) + "=" + kDesktopName + "\n";
    // The match must begin a line, and the searched text includes the line end, so an entry that
    // lists further programs after ours is left alone.
    if (std::size_t at = list.find(line); at != std::string::npos && (at == 0 || list[at - 1] == '\n')) {
      list.erase(at, line.size());
      if (!WriteFileBytes(MimeAppsFile(), list)) ok = false;
      ++changes_;
    }
  }
  if (paths_.runTools && changes_ > 0) {
    RunTool("update-mime-database", paths_.dataHome + "/mime");
    RunTool("update-desktop-database", paths_.dataHome + "/applications");
  }
  return ok;
}
