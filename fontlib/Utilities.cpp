// The path, file and system utility exports on Linux. Each compares its key first and touches
// nothing when it differs. Paths are POSIX paths of up to PATH_MAX bytes; wildcards are '*' and
// '?' in the last component. What would end the session or read drives goes through the seams
// of SystemSeams.h.
#include <dirent.h>
#include <fcntl.h>
#include <glob.h>
#include <link.h>
#include <dlfcn.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "fontlib/SystemSeams.h"
#include "fontlib/Tesmar.h"
#include "fontlib/TesmarKeys.h"

extern char** environ;

namespace tesmar {
namespace {

bool KeyIs(const char* key, const char* expected) {
  return key != nullptr && std::strcmp(key, expected) == 0;
}
bool PathKey(const char* key) { return KeyIs(key, kTesmarPathKey); }

// The running program's file, links resolved; empty when it cannot be read or is too long.
std::string ProgramFile() {
  char buf[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf);
  if (n <= 0 || n >= ssize_t(sizeof buf)) return {};
  return std::string(buf, std::size_t(n));
}

const char* IntoBuffer(char (&buffer)[PATH_MAX], const std::string& value) {
  if (value.empty() || value.size() >= sizeof buffer) return nullptr;
  std::memcpy(buffer, value.c_str(), value.size() + 1);
  return buffer;
}

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// '*' any run of bytes, '?' one byte; everything else as itself.
bool WildMatch(const char* pattern, const char* name) {
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*name) {
    if (*pattern == '?' || (*pattern != '*' && *pattern == *name)) {
      ++pattern;
      ++name;
    } else if (*pattern == '*') {
      star = pattern++;
      resume = name;
    } else if (star) {
      pattern = star + 1;
      name = ++resume;
    } else {
      return false;
    }
  }
  while (*pattern == '*') ++pattern;
  return *pattern == 0;
}

// The files a path names: itself when it holds no wildcard, else the entries of its folder whose
// names match the last component, in byte order of their names.
std::vector<std::string> Matches(const std::string& pattern) {
  const std::size_t slash = pattern.find_last_of('/');
  const std::string name = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
  if (name.find_first_of("*?") == std::string::npos) return {pattern};
  const std::string folder = slash == std::string::npos ? "." : pattern.substr(0, slash + 1);
  std::vector<std::string> names;
  if (DIR* d = ::opendir(folder.c_str())) {
    while (const dirent* e = ::readdir(d)) {
      if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
      if (WildMatch(name.c_str(), e->d_name)) names.emplace_back(e->d_name);
    }
    ::closedir(d);
  }
  std::sort(names.begin(), names.end());
  const std::string prefix = slash == std::string::npos ? "" : pattern.substr(0, slash + 1);
  for (std::string& n : names) n = prefix + n;
  return names;
}

bool IsDirectory(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// ---- seams

std::atomic<CommandRunner> g_runner{&SpawnAndWait};
std::atomic<DriveLister> g_driveLister{&ListOpticalDrives};

std::string ReadBootId() {
  std::ifstream in("/proc/sys/kernel/random/boot_id");
  std::string id;
  std::getline(in, id);
  return id;
}
std::atomic<BootIdSource> g_bootId{&ReadBootId};

// ---- removing a folder

// Removes what the folder open at fd holds; names starting with a dot stay. False after the
// first entry that could not be removed (nothing further is tried).
bool EmptyFolder(int fd) {
  DIR* d = ::fdopendir(fd);
  if (!d) {
    ::close(fd);
    return false;
  }
  std::vector<std::string> names;
  while (const dirent* e = ::readdir(d)) names.emplace_back(e->d_name);
  bool ok = true;
  for (const std::string& n : names) {
    if (n[0] == '.') {
      if (n != "." && n != "..") ok = false;  // kept, so the folder cannot go
      continue;
    }
    struct stat st{};
    if (::fstatat(::dirfd(d), n.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      ok = false;
      break;
    }
    if (S_ISDIR(st.st_mode)) {
      const int sub = ::openat(::dirfd(d), n.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (sub < 0 || !EmptyFolder(sub) || ::unlinkat(::dirfd(d), n.c_str(), AT_REMOVEDIR) != 0) {
        ok = false;
        break;
      }
    } else if (::unlinkat(::dirfd(d), n.c_str(), 0) != 0) {  // a link goes as a link
      ok = false;
      break;
    }
  }
  ::closedir(d);
  return ok;
}

// Folders that are never removed: "/", the top-level folders, the home folder and every folder
// on the way to it.
bool Protected(const std::string& real) {
  if (real == "/" || real.find('/', 1) == std::string::npos) return true;
  if (const char* home = std::getenv("HOME"); home && home[0]) {
    char buf[PATH_MAX];
    std::string h = ::realpath(home, buf) ? std::string(buf) : std::string(home);
    if (h == real || h.rfind(real + "/", 0) == 0) return true;
  }
  return false;
}

}  // namespace

void SetCommandRunner(CommandRunner runner) { g_runner = runner ? runner : &SpawnAndWait; }
CommandRunner GetCommandRunner() { return g_runner; }

int SpawnAndWait(const std::vector<std::string>& argv) {
  if (argv.empty()) return -1;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return -1;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void SetDriveLister(DriveLister lister) { g_driveLister = lister ? lister : &ListOpticalDrives; }

std::vector<std::string> ListOpticalDrives() {
  std::vector<std::string> drives;
  if (DIR* d = ::opendir("/dev")) {
    while (const dirent* e = ::readdir(d))
      if (std::strncmp(e->d_name, "sr", 2) == 0) drives.push_back(std::string("/dev/") + e->d_name);
    ::closedir(d);
  }
  std::sort(drives.begin(), drives.end());
  return drives;
}

void SetBootIdSource(BootIdSource source) { g_bootId = source ? source : &ReadBootId; }

std::string RebootListPath() {
  std::string base;
  if (const char* state = std::getenv("XDG_STATE_HOME"); state && state[0] == '/') {
    base = state;
  } else if (const char* home = std::getenv("HOME"); home && home[0]) {
    base = std::string(home) + "/.local/state";
  } else {
    return {};
  }
  return base + "/tesmar/delete-at-boot";
}

// Each line: the boot id, a blank, the absolute path. Lines of other boots are acted on and
// dropped: a regular file or a link at exactly that path is deleted, through no link on the way.
void RunRebootDeletions() {
  const std::string list = RebootListPath();
  if (list.empty()) return;
  std::ifstream in(list);
  if (!in) return;
  const std::string boot = g_bootId.load()();
  std::vector<std::string> keep;
  bool changed = false;
  for (std::string line; std::getline(in, line);) {
    const std::size_t blank = line.find(' ');
    if (blank == std::string::npos) {
      changed = true;
      continue;
    }
    if (line.compare(0, blank, boot) == 0 && blank == boot.size()) {
      keep.push_back(line);
      continue;
    }
    changed = true;
    const std::string path = line.substr(blank + 1);
    const std::size_t slash = path.find_last_of('/');
    if (path.empty() || path[0] != '/' || slash == std::string::npos) continue;
    const std::string parent = slash == 0 ? "/" : path.substr(0, slash);
    char real[PATH_MAX];
    if (!::realpath(parent.c_str(), real) || parent != real) continue;  // a link on the way
    struct stat st{};
    if (::lstat(path.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)))
      ::unlink(path.c_str());
  }
  in.close();
  if (!changed) return;
  std::ofstream out(list, std::ios::trunc);
  for (const std::string& l : keep) out << l << '\n';
}

}  // namespace tesmar

using namespace tesmar;

TESMAR_API const char* GetExecFilePath(const char* key) {
  static char acBuffer[PATH_MAX];
  if (!PathKey(key)) return nullptr;
  return IntoBuffer(acBuffer, ProgramFile());
}

TESMAR_API const char* GetExecPath(const char* key) {
  static char acLongName[PATH_MAX];
  if (!PathKey(key)) return nullptr;
  const std::string file = ProgramFile();
  const std::size_t slash = file.find_last_of('/');
  if (slash == std::string::npos) return nullptr;
  return IntoBuffer(acLongName, slash == 0 ? std::string("/") : file.substr(0, slash));
}

TESMAR_API const char* GetExePthNm(const char* key) {
  static char exeFullPath[PATH_MAX];
  if (!PathKey(key)) return nullptr;
  return IntoBuffer(exeFullPath, ProgramFile());
}

// Per drive holding an ISO 9660 medium: the 2048 bytes of sector 16 summed into four byte lanes,
// byte i into lane i mod 4, lane 0 the high byte. The array ends with a 0 entry.
TESMAR_API std::uint32_t* GetCDSerNum(const char* key) {
  if (!PathKey(key)) return nullptr;
  std::vector<std::uint32_t> numbers;
  for (const std::string& drive : g_driveLister.load()()) {
    const int fd = ::open(drive.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    unsigned char sector[2048];
    const ssize_t n = ::pread(fd, sector, sizeof sector, 16 * 2048);
    ::close(fd);
    if (n != ssize_t(sizeof sector) || std::memcmp(sector + 1, "CD001", 5) != 0) continue;
    std::uint8_t lanes[4] = {0, 0, 0, 0};
    for (std::size_t i = 0; i < sizeof sector; ++i) lanes[i % 4] = std::uint8_t(lanes[i % 4] + sector[i]);
    numbers.push_back(std::uint32_t(lanes[0]) << 24 | std::uint32_t(lanes[1]) << 16 |
                      std::uint32_t(lanes[2]) << 8 | lanes[3]);
  }
  auto* out = static_cast<std::uint32_t*>(std::malloc((numbers.size() + 1) * sizeof(std::uint32_t)));
  if (!out) return nullptr;
  std::copy(numbers.begin(), numbers.end(), out);
  out[numbers.size()] = 0;
  return out;
}

TESMAR_API bool IsDirExist(const char* path, const char* key) {
  if (!PathKey(key) || !path || !path[0]) return false;
  std::string p = path;
  if (p.size() > 1 && p.back() == '/') p.pop_back();
  return IsDirectory(p);
}

TESMAR_API bool IsFileExist(const char* pattern, const char* key) {
  if (!PathKey(key) || !pattern || !pattern[0]) return false;
  const std::vector<std::string> found = Matches(pattern);
  if (found.empty()) return false;
  struct stat st{};
  return ::stat(found.front().c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// Makes the folder and any missing parents; true only when the last one was made now.
TESMAR_API bool CreateDirEx(const char* path, const char* key) {
  if (!PathKey(key) || !path || !path[0] || std::strlen(path) >= PATH_MAX) return false;
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  for (std::size_t at = p.find('/', 1); at != std::string::npos; at = p.find('/', at + 1)) {
    const std::string part = p.substr(0, at);
    if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return false;
  }
  return ::mkdir(p.c_str(), 0777) == 0;
}

TESMAR_API bool RemoveDirEx(const char* path, const char* key) {
  if (!PathKey(key) || !path || std::strlen(path) <= 3 || std::strlen(path) >= PATH_MAX)
    return false;
  struct stat st{};
  if (::lstat(path, &st) != 0 || !S_ISDIR(st.st_mode)) return false;  // links are refused
  char real[PATH_MAX];
  if (!::realpath(path, real) || Protected(real)) return false;
  const int fd = ::open(real, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0 || !EmptyFolder(fd)) return false;
  return ::rmdir(real) == 0;
}

// The read-only bit (1) set takes every write bit away; clear, it gives the owner's back. Other
// bits have no meaning here.
TESMAR_API bool SetFileStatus(const char* pattern, const char* key, int attributes) {
  if (!PathKey(key) || !pattern || !pattern[0]) return false;
  bool any = false;
  for (const std::string& f : Matches(pattern)) {
    struct stat st{};
    if (::stat(f.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) continue;
    const mode_t mode = (attributes & 1) ? (st.st_mode & ~mode_t(0222)) : (st.st_mode | S_IWUSR);
    if (::chmod(f.c_str(), mode & 07777) == 0) any = true;
  }
  return any;
}

TESMAR_API bool RemoveMyFile(const char* path, const char* key) {
  if (!PathKey(key) || !path || !path[0]) return false;
  return SetFileStatus(path, key, 0) && ::unlink(path) == 0;
}

TESMAR_API bool IsWin98(const char* key) {
  (void)key;
  return false;
}
TESMAR_API bool IsWinNT(const char* key) {
  (void)key;
  return false;
}

// 0 ends the caller's session, 1 halts, 2 restarts, 3 powers off. The mode's flags when the
// request was made, -1 when it was refused or could not run.
TESMAR_API int EixtWin(std::uint32_t mode, const char* key) {
  if (!KeyIs(key, kExitKey)) return kRefusedKey;
  std::vector<std::string> argv;
  int flags = 0;
  switch (mode) {
    case 0:
      argv = {"loginctl", "--no-ask-password", "terminate-session", ""};
      flags = 4;
      break;
    case 1:
      argv = {"systemctl", "--no-ask-password", "halt"};
      flags = 5;
      break;
    case 2:
      argv = {"systemctl", "--no-ask-password", "reboot"};
      flags = 6;
      break;
    case 3:
      argv = {"systemctl", "--no-ask-password", "poweroff"};
      flags = 12;
      break;
    default:
      return -1;
  }
  return g_runner.load()(argv) == 0 ? flags : -1;
}

// Lists the path, made absolute now, for deletion after the next restart.
TESMAR_API void DelSpeFile_AfReboot(const char* path, const char* key) {
  if (!KeyIs(key, kRebootKey) || !path || !path[0]) return;
  std::string p = path;
  if (p[0] != '/') {
    char cwd[PATH_MAX];
    if (!::getcwd(cwd, sizeof cwd)) return;
    p = std::string(cwd) + "/" + p;
  }
  if (p.size() >= PATH_MAX || p.find('\n') != std::string::npos) return;
  const std::string list = RebootListPath();
  const std::string boot = g_bootId.load()();
  if (list.empty() || boot.empty()) return;
  const std::string folder = list.substr(0, list.find_last_of('/'));
  for (std::size_t at = folder.find('/', 1);; at = folder.find('/', at + 1)) {
    const std::string part = at == std::string::npos ? folder : folder.substr(0, at);
    ::mkdir(part.c_str(), 0700);
    if (at == std::string::npos) break;
  }
  std::ofstream out(list, std::ios::app);
  out << boot << ' ' << p << '\n';
}

// True when name is, byte for byte, the file name of the module (null: the running program).
TESMAR_API bool _rud_Check_InstaceName(const char* name, void* module, const char* key) {
  static std::atomic<bool> running{false};
  if (!KeyIs(key, kModuleNameKey) || !name) return false;
  if (running.exchange(true)) return false;
  std::string file;
  if (module) {
    link_map* map = nullptr;
    if (::dlinfo(module, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name) file = map->l_name;
  }
  if (file.empty()) file = ProgramFile();  // the program itself has an empty name in the map
  const bool same = !file.empty() && BaseName(file) == name;
  running = false;
  return same;
}

// One holder at a time of a lock named by the program's path. The lock goes with its holder,
// crash or not. Another process's window is not ours to raise, so a second start only learns
// the answer false.
TESMAR_API bool SingleProcess(const char* key) {
  static std::mutex lock;
  static int held = -1;
  if (!PathKey(key)) return false;
  std::lock_guard<std::mutex> guard(lock);
  if (held >= 0) return true;
  const std::string program = ProgramFile();
  if (program.empty()) return false;
  std::uint64_t hash = 1469598103934665603ull;  // FNV-1a
  for (unsigned char c : program) hash = (hash ^ c) * 1099511628211ull;
  char name[64];
  std::string path;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/') {
    std::snprintf(name, sizeof name, "/tesmar-single-%016llx.lock", (unsigned long long)hash);
    path = std::string(runtime) + name;
  } else {
    std::snprintf(name, sizeof name, "/tmp/tesmar-single-%u-%016llx.lock", unsigned(::getuid()),
                  (unsigned long long)hash);
    path = name;
  }
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  struct stat st{};
  if (::fstat(fd, &st) != 0 || st.st_uid != ::getuid() || !S_ISREG(st.st_mode) ||
      ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  held = fd;
  return true;
}
