// Reading SHX font files: the probes that tell a shape font, a Unicode shape font and a big font
// apart, the index readers, and the cache of parsed files. Every read goes through a bounded
// cursor, so a truncated or hostile file can only fail, never reach past its bytes.
#include "fontlib/ShapeFont.h"

#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <list>
#include <mutex>

namespace tesmar {
namespace {

class Cursor {
 public:
  Cursor(const std::vector<unsigned char>& b, std::size_t pos, std::size_t end)
      : b_(b), pos_(pos), end_(end < b.size() ? end : b.size()) {}
  bool Seek(std::size_t pos) {
    pos_ = pos;
    return pos_ <= end_;
  }
  bool Skip(std::size_t n) {
    if (pos_ > end_ || n > end_ - pos_) return false;
    pos_ += n;
    return true;
  }
  bool U8(unsigned& v) {
    if (pos_ >= end_) return false;
    v = b_[pos_++];
    return true;
  }
  bool U16(unsigned& v) {
    if (pos_ > end_ || end_ - pos_ < 2) return false;
    v = b_[pos_] | (b_[pos_ + 1] << 8);
    pos_ += 2;
    return true;
  }
  bool U32(std::uint32_t& v) {
    if (pos_ > end_ || end_ - pos_ < 4) return false;
    v = std::uint32_t(b_[pos_]) | std::uint32_t(b_[pos_ + 1]) << 8 |
        std::uint32_t(b_[pos_ + 2]) << 16 | std::uint32_t(b_[pos_ + 3]) << 24;
    pos_ += 4;
    return true;
  }
  // Steps over a NUL-terminated name, the NUL included.
  bool SkipName() {
    while (pos_ < end_) {
      if (b_[pos_++] == 0) return true;
    }
    return false;
  }
  std::size_t pos() const { return pos_; }

 private:
  const std::vector<unsigned char>& b_;
  std::size_t pos_;
  std::size_t end_;
};

struct FontInfo {
  unsigned above = 0, below = 0, modes = 0;
};

// Name, above, below and modes of a font-info shape that lies in [pos, end).
bool ReadFontInfo(const std::vector<unsigned char>& b, std::size_t pos, std::size_t end,
                  FontInfo& info) {
  Cursor c(b, pos, end);
  if (pos > b.size() || !c.SkipName()) return false;
  return c.U8(info.above) && c.U8(info.below) && c.U8(info.modes);
}

bool ShapeInfoPasses(const FontInfo& i) {
  return i.modes <= 2 && i.above >= i.below && i.above != 0;
}

// Shape font: N at 28, entry 0's code at 30 must be 0, data behind the 4N-byte index.
bool ProbeShapeFont(const std::vector<unsigned char>& b, FontInfo& info, unsigned& n, unsigned& len0) {
  Cursor c(b, 28, b.size());
  unsigned code0 = 0;
  if (!c.U16(n) || n == 0 || !c.U16(code0) || code0 != 0 || !c.U16(len0)) return false;
  const std::size_t data = 30 + 4 * std::size_t(n);
  if (data > b.size()) return false;
  return ReadFontInfo(b, data, data + len0, info) && ShapeInfoPasses(info);
}

// Unicode shape font: N at 25, a zero at 27, the info block's length L at 29, info at 31.
bool ProbeUnicode(const std::vector<unsigned char>& b, FontInfo& info, unsigned& n,
                  unsigned& infoLen) {
  Cursor c(b, 25, b.size());
  unsigned zero = 1;
  if (!c.U16(n) || n == 0 || !c.U16(zero) || zero != 0 || !c.U16(infoLen)) return false;
  return ReadFontInfo(b, 31, 31 + std::size_t(infoLen), info) && ShapeInfoPasses(info);
}

// Big font: N at 27, R escape ranges (1 to 20) at 29, the 8-byte index behind the ranges.
bool ProbeBigFont(const std::vector<unsigned char>& b, FontInfo& info, unsigned& n, unsigned& r) {
  Cursor c(b, 27, b.size());
  unsigned code0 = 1, len0 = 0;
  std::uint32_t off0 = 0;
  if (!c.U16(n) || n == 0 || !c.U16(r) || r < 1 || r > 20 || !c.Skip(4 * std::size_t(r)) ||
      !c.U16(code0) || code0 != 0 || !c.U16(len0) || !c.U32(off0) || off0 == 0)
    return false;
  return ReadFontInfo(b, off0, std::size_t(off0) + len0, info) && info.modes <= 2;
}

void Enter(FontData& f, unsigned code, std::size_t offset, unsigned length) {
  if (offset == 0 || offset > 0xffffffffu) return;
  f.offsets[code] = std::uint32_t(offset);
  f.lengths[code] = std::uint16_t(length);
  if (int(length) > f.largestLength) f.largestLength = int(length);
}

void ReadShapeIndex(FontData& f, unsigned n, unsigned len0) {
  const auto& b = f.bytes;
  f.offsets.assign(256, 0);
  f.lengths.assign(256, 0);
  Cursor idx(b, 34, b.size());  // entry 1
  std::size_t offset = 30 + 4 * std::size_t(n) + len0;
  for (unsigned i = 1; i < n; ++i) {
    unsigned code = 0, length = 0;
    if (!idx.U16(code) || !idx.U16(length)) return;
    if (code <= 255) Enter(f, code, offset, length);
    offset += length;
  }
  f.indexComplete = true;
}

void ReadUnicodeIndex(FontData& f, unsigned n, unsigned infoLen) {
  const auto& b = f.bytes;
  f.offsets.assign(256, 0);
  f.lengths.assign(256, 0);
  Cursor c(b, 31 + std::size_t(infoLen), b.size());
  for (unsigned i = 1; i < n; ++i) {
    unsigned code = 0, length = 0;
    if (!c.U16(code) || !c.U16(length)) return;
    if (code <= 255) Enter(f, code, c.pos(), length);
    if (!c.Skip(length)) {
      // The shape's bytes run past the end: keep it (it is cut at the end) and stop.
      return;
    }
  }
  f.indexComplete = true;
}

void ReadBigIndex(FontData& f, unsigned n, unsigned r) {
  const auto& b = f.bytes;
  f.offsets.assign(65536, 0);
  f.lengths.assign(65536, 0);
  Cursor c(b, 31 + 4 * std::size_t(r) + 8, b.size());  // entry 1
  for (unsigned i = 1; i < n; ++i) {
    unsigned code = 0, length = 0;
    std::uint32_t offset = 0;
    if (!c.U16(code) || !c.U16(length) || !c.U32(offset)) return;
    Enter(f, code, offset, length);
  }
  f.indexComplete = true;
}

struct CacheEntry {
  std::string path;
  long long size = 0;
  long long mtimeNs = 0;
  std::shared_ptr<const FontData> font;
};

constexpr std::size_t kCacheLimit = 8;
std::mutex g_cacheLock;
std::list<CacheEntry> g_cache;  // most recently used first
std::atomic<long> g_fileReads{0};

bool ReadWholeFile(const std::string& path, std::vector<unsigned char>& out) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  out.clear();
  unsigned char buf[65536];
  std::size_t got;
  while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + got);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

}  // namespace

bool FontData::Find(unsigned code, ShapeSpan& out) const {
  if (code >= offsets.size() || offsets[code] == 0) return false;
  const std::size_t off = offsets[code];
  std::size_t len = lengths[code];
  if (off >= bytes.size())
    len = 0;
  else if (len > bytes.size() - off)
    len = bytes.size() - off;
  out.bytes = len ? bytes.data() + off : nullptr;
  out.size = len;
  return true;
}

std::shared_ptr<const FontData> ParseFont(std::vector<unsigned char> bytes) {
  auto f = std::make_shared<FontData>();
  f->bytes = std::move(bytes);
  const auto& b = f->bytes;
  FontInfo info;
  unsigned n = 0, extra = 0;
  // The shape-font layouts are tried first; a file that probes as one is never read as a big font.
  if (ProbeShapeFont(b, info, n, extra)) {
    f->kind = kShapeFont;
    f->above = int(info.above);
    f->below = int(info.below);
    ReadShapeIndex(*f, n, extra);
  } else if (ProbeUnicode(b, info, n, extra)) {
    f->kind = kUnicodeFont;
    f->above = int(info.above);
    f->below = int(info.below);
    ReadUnicodeIndex(*f, n, extra);
  } else if (ProbeBigFont(b, info, n, extra)) {
    f->kind = kBigFont;
    f->above = info.above == 0 ? 8 : int(info.above);
    f->below = int(info.below);
    ReadBigIndex(*f, n, extra);
  }
  return f;
}

std::shared_ptr<const FontData> LoadFontFile(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
  const long long size = st.st_size;
  const long long mtime = (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
  {
    std::lock_guard<std::mutex> lock(g_cacheLock);
    for (auto it = g_cache.begin(); it != g_cache.end(); ++it) {
      if (it->path == path) {
        if (it->size == size && it->mtimeNs == mtime) {
          g_cache.splice(g_cache.begin(), g_cache, it);
          return g_cache.front().font;
        }
        g_cache.erase(it);
        break;
      }
    }
  }
  std::vector<unsigned char> bytes;
  if (!ReadWholeFile(path, bytes)) return nullptr;
  g_fileReads.fetch_add(1, std::memory_order_relaxed);
  auto font = ParseFont(std::move(bytes));
  std::lock_guard<std::mutex> lock(g_cacheLock);
  g_cache.push_front(CacheEntry{path, size, mtime, font});
  if (g_cache.size() > kCacheLimit) g_cache.pop_back();
  return font;
}

void ClearFontCache() {
  std::lock_guard<std::mutex> lock(g_cacheLock);
  g_cache.clear();
}

long FontFileReads() { return g_fileReads.load(std::memory_order_relaxed); }

}  // namespace tesmar
