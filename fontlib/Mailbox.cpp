// Mailboxes between calls and between processes: POSIX shared memory of 4096 bytes named
// "/tesmar-<uid>-<name>", the name's bytes outside [A-Za-z0-9_-] written as %XX, mode 0600.
// A poster maps each name once and keeps it; the names it created go when the library unloads,
// so a mailbox lasts as long as its poster.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "fontlib/SystemSeams.h"
#include "fontlib/Tesmar.h"
#include "fontlib/TesmarKeys.h"

namespace tesmar {
namespace {

constexpr std::size_t kMailboxSize = 4096;
constexpr std::size_t kStringField = 304;  // 303 bytes and a NUL

struct Mapping {
  unsigned char* view = nullptr;
  bool created = false;
  pid_t creator = 0;
};

// Defined before the unload hook below, so both outlive it.
std::mutex g_mailLock;
std::map<std::string, Mapping> g_mappings;

std::mutex& MailLock() { return g_mailLock; }
std::map<std::string, Mapping>& Mappings() { return g_mappings; }

std::string ShmName(const char* name) {
  std::string s = "/tesmar-" + std::to_string(unsigned(::getuid())) + "-";
  static const char hex[] = "0123456789ABCDEF";
  for (const unsigned char c : std::string(name)) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
        c == '-') {
      s += char(c);
    } else {
      s += '%';
      s += hex[c >> 4];
      s += hex[c & 15];
    }
  }
  return s;
}

// A shared-memory object of ours, of the mailbox's full size.
bool Usable(int fd) {
  struct stat st{};
  return ::fstat(fd, &st) == 0 && st.st_uid == ::getuid() && S_ISREG(st.st_mode) &&
         st.st_size >= off_t(kMailboxSize);
}

// The poster's writable view of the mailbox, made once per name.
unsigned char* PostView(const char* name) {
  const std::string shm = ShmName(name);
  auto& all = Mappings();
  if (auto it = all.find(shm); it != all.end()) return it->second.view;
  bool created = true;
  int fd = ::shm_open(shm.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0 && errno == EEXIST) {
    created = false;
    fd = ::shm_open(shm.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0600);
  }
  if (fd < 0) return nullptr;
  if (created && ::ftruncate(fd, off_t(kMailboxSize)) != 0) {
    ::close(fd);
    ::shm_unlink(shm.c_str());
    return nullptr;
  }
  if (!Usable(fd)) {
    ::close(fd);
    return nullptr;
  }
  void* view = ::mmap(nullptr, kMailboxSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  ::close(fd);
  if (view == MAP_FAILED) {
    if (created) ::shm_unlink(shm.c_str());
    return nullptr;
  }
  all[shm] = Mapping{static_cast<unsigned char*>(view), created, ::getpid()};
  return static_cast<unsigned char*>(view);
}

// Copies the first `size` bytes of the mailbox; false when it does not exist or is not ours.
bool Receive(const char* name, void* out, std::size_t size) {
  const int fd = ::shm_open(ShmName(name).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC, 0);
  if (fd < 0) return false;
  if (!Usable(fd)) {
    ::close(fd);
    return false;
  }
  void* view = ::mmap(nullptr, kMailboxSize, PROT_READ, MAP_SHARED, fd, 0);
  ::close(fd);
  if (view == MAP_FAILED) return false;
  std::memcpy(out, view, size);
  ::munmap(view, kMailboxSize);
  return true;
}

int PostInt(int value, const char* name) {
  std::lock_guard<std::mutex> guard(MailLock());
  unsigned char* view = PostView(name);
  if (!view) return -1;
  std::memcpy(view, &value, sizeof value);
  return value;
}

int ReceiveInt(const char* name) {
  int value = 0;
  return Receive(name, &value, sizeof value) ? value : -1;
}

// How many bytes of text fit in limit without splitting a double-byte character.
std::size_t CutAtCharacter(const unsigned char* text, std::size_t length, std::size_t limit) {
  std::size_t at = 0;
  while (at < length) {
    const std::size_t step = (text[at] >= 0x81 && at + 1 < length && text[at + 1] >= 0x40) ? 2 : 1;
    if (at + step > limit) break;
    at += step;
  }
  return at;
}

}  // namespace

// The library's unloading (or the program's end) takes this process's mailboxes with it.
namespace {
struct UnlinkAtUnload {
  ~UnlinkAtUnload() { UnlinkOwnMailboxes(); }
} g_unlinkAtUnload;
}  // namespace

void UnlinkOwnMailboxes() {
  std::lock_guard<std::mutex> guard(MailLock());
  auto& all = Mappings();
  for (auto& [shm, m] : all) {
    ::munmap(m.view, kMailboxSize);
    if (m.created && m.creator == ::getpid()) ::shm_unlink(shm.c_str());
  }
  all.clear();
}

}  // namespace tesmar

using namespace tesmar;

namespace {
bool MailKey(const char* key) { return key != nullptr && std::strcmp(key, kMailboxKey) == 0; }
}  // namespace

TESMAR_API int _dov_PostMSG(int value, const char* key) {
  if (!MailKey(key)) return kRefusedKey;
  return PostInt(value, kIntMailbox);
}

TESMAR_API int _dov_PostMSG_Ex(int value, const char* key, const char* name) {
  if (!MailKey(key)) return kRefusedKey;
  if (!name || !name[0]) return -1;
  return PostInt(value, name);
}

TESMAR_API int _dov_ReceiveMSG(const char* key) {
  if (!MailKey(key)) return kRefusedKey;
  return ReceiveInt(kIntMailbox);
}

TESMAR_API int _dov_ReceiveMSG_Ex(const char* key, const char* name) {
  if (!MailKey(key)) return kRefusedKey;
  if (!name || !name[0]) return -1;
  return ReceiveInt(name);
}

// Bytes 0 to 303: the text, cut to 303 bytes at a character boundary, and NULs; 304 and 305: 0.
TESMAR_API int _dov_PostMSG_String(const char* text, const char* key) {
  if (!MailKey(key)) return kRefusedStringKey;
  unsigned char staged[kStringField + 2] = {};
  if (text) {
    const auto* t = reinterpret_cast<const unsigned char*>(text);
    const std::size_t n = CutAtCharacter(t, std::strlen(text), kStringField - 1);
    std::memcpy(staged, t, n);
  }
  std::lock_guard<std::mutex> guard(MailLock());
  unsigned char* view = PostView(kStringMailbox);
  if (!view) return -1;
  std::memcpy(view, staged, sizeof staged);
  return 1;
}

// Writes at most 304 bytes into out: the string and its NUL.
TESMAR_API int _dov_ReceiveMSG_String(char*& out, const char* key) {
  if (!MailKey(key)) return kRefusedKey;
  if (!out) return -1;
  char field[kStringField] = {};
  if (!Receive(kStringMailbox, field, sizeof field)) return -1;
  field[kStringField - 1] = 0;
  std::memcpy(out, field, std::strlen(field) + 1);
  return 1;
}
