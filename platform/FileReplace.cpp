// Whole-file reading and the crash-safe rewrite through a renamed sibling, on POSIX: under a lock
// that makes writers take turns, write the new text whole, fsync it, rename it over the old file,
// then fsync the folder so the rename itself survives a power cut.
#include "platform/FileReplace.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/ProgramFolder.h"

namespace {

bool ReadAll(int fd, std::string& bytes) {
  bytes.clear();
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
}

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The fully resolved path of an existing file; empty when it cannot be resolved.
std::string Resolve(const std::string& path) {
  char* resolved = realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return {};
  std::string result(resolved);
  std::free(resolved);
  return result;
}

}  // namespace

bool ReadFileBytes(const std::string& path, std::string& bytes) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  const bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ReadAll(fd, bytes);
  close(fd);
  if (!ok) bytes.clear();
  return ok;
}

bool WriteFileBytes(const std::string& path, const std::string& bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  const bool written = WriteAll(fd, bytes);
  return close(fd) == 0 && written;
}

namespace {

// An exclusive lock on a file of its own, held for the object's life; the lock file itself stays,
// since removing it would let a later writer lock a different file than one still waiting.
class FolderLock {
 public:
  explicit FolderLock(const std::string& path) {
    m_fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (m_fd < 0) return;
    while (flock(m_fd, LOCK_EX) != 0) {
      if (errno != EINTR) {
        close(m_fd);
        m_fd = -1;
        return;
      }
    }
  }
  ~FolderLock() {
    if (m_fd >= 0) close(m_fd);  // closing releases the lock
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  bool Held() const { return m_fd >= 0; }

 private:
  int m_fd = -1;
};

}  // namespace

bool RewriteFileAtomically(const std::string& path, const std::string& staleName, const std::string& lockName,
                           const std::function<std::string(const std::string&)>& edit) {
  const std::string target = Resolve(path);
  if (target.empty()) return false;
  const std::size_t slash = target.rfind('/');
  const std::string folder = slash == 0 ? std::string("/") : target.substr(0, slash);
  const std::string lockPath = JoinPath(folder, lockName);
  const std::string stale = JoinPath(folder, staleName);
  if (lockPath == target || stale == target) return false;

  const FolderLock lock(lockPath);
  if (!lock.Held()) return false;

  // Opening for reading and writing proves the file exists and may be written, as the rename
  // alone would not (it only needs the folder to be writable).
  const int fd = open(target.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  std::string old;
  const bool readOk = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ReadAll(fd, old);
  close(fd);
  if (!readOk) return false;

  const std::string next = edit(old);

  // A copy left by an earlier crash is removed (unlink never follows a link). The new text goes
  // into a file that mkstemp made new for this writer alone, so no other writer can touch it.
  unlink(stale.c_str());
  std::string temp = target + ".XXXXXX";
  const int out = mkstemp(temp.data());
  if (out < 0) return false;
  bool ok = WriteAll(out, next);
  ok = ok && fchmod(out, st.st_mode & 07777) == 0;
  ok = ok && fsync(out) == 0;
  ok = (close(out) == 0) && ok;
  ok = ok && rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) {
    unlink(temp.c_str());
    return false;
  }
  const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return true;
}
