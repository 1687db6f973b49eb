// Whole-file reading and the crash-safe rewrite through a renamed sibling, on POSIX: write the
// new text whole, fsync it, rename it over the old file, then fsync the folder so the rename
// itself survives a power cut.
#include "platform/FileReplace.h"

#include <fcntl.h>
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

// Writes `next` to tempName beside `target`, flushed, and renames it over `target` (which need
// not exist). The copy gets the permission bits `mode` when given, else those of a new file. The
// folder is flushed too, so the rename survives a power cut. False when a step fails; the
// temporary file is then removed.
bool ReplaceThroughTemp(const std::string& target, const std::string& tempName, const std::string& next,
                        const mode_t* mode) {
  const std::size_t slash = target.rfind('/');
  const std::string folder =
      slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : target.substr(0, slash);
  const std::string temp = JoinPath(folder, tempName);
  if (temp == target) return false;

  // A stale copy from an earlier crash is removed; O_EXCL and O_NOFOLLOW make sure the text goes
  // into a new file of our own and not through a link planted under that name.
  unlink(temp.c_str());
  const int out = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode ? 0600 : 0666);
  if (out < 0) return false;
  bool ok = WriteAll(out, next);
  ok = ok && (mode == nullptr || fchmod(out, *mode & 07777) == 0);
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

}  // namespace

bool RewriteFileAtomically(const std::string& path, const std::string& tempName,
                           const std::function<std::string(const std::string&)>& edit) {
  const std::string target = Resolve(path);
  if (target.empty()) return false;

  // Opening for reading and writing proves the file exists and may be written, as the rename
  // alone would not (it only needs the folder to be writable).
  const int fd = open(target.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  std::string old;
  const bool readOk = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ReadAll(fd, old);
  close(fd);
  if (!readOk) return false;

  return ReplaceThroughTemp(target, tempName, edit(old), &st.st_mode);
}

bool WriteFileAtomically(const std::string& path, const std::string& tempName, const std::string& bytes) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) return false;
    // A new file: nothing to read or keep, only the same crash-safe way in.
    return ReplaceThroughTemp(path, tempName, bytes, nullptr);
  }
  return RewriteFileAtomically(path, tempName, [&bytes](const std::string&) { return bytes; });
}
