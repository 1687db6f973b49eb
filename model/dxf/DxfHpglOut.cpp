// Bounded HPGL output for the DXF importer. Items are formatted straight into the text while the
// bound leaves room for the longest item, and through a small local buffer near the end; the
// text's room doubles as it fills, so a small drawing never touches more memory than it needs.
#include "model/dxf/DxfHpglOut.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {
// Longest item: prefix and suffix of a few bytes and two numbers of the 32-bit range.
constexpr std::size_t kItemRoom = 128;
}  // namespace

char* DxfHpglOut::Room(std::size_t need) {
  if (buf_.size() < need) {
    std::size_t size = std::max<std::size_t>(buf_.size() * 2, 65536);
    buf_.resize(std::min(std::max(size, need), cap_));
  }
  return buf_.data();
}

std::string DxfHpglOut::Take() {
  buf_.resize(pos_);
  std::string text = std::move(buf_);
  buf_.clear();
  pos_ = 0;
  return text;
}

void DxfHpglOut::Text(std::string_view text) {
  if (overflow_) return;
  if (pos_ + text.size() + 1 > cap_) {
    overflow_ = true;
    return;
  }
  std::memcpy(Room(pos_ + text.size()) + pos_, text.data(), text.size());
  pos_ += text.size();
}

void DxfHpglOut::Point(std::string_view prefix, double x, double y, std::string_view suffix) {
  if (overflow_) return;
  char local[kItemRoom];
  const bool direct = pos_ + kItemRoom + 1 <= cap_;
  char* start = direct ? Room(pos_ + kItemRoom) + pos_ : local;
  char* end = start + kItemRoom - 8;  // room kept for ',' and the suffix
  char* p = start;
  std::memcpy(p, prefix.data(), prefix.size());
  p += prefix.size();
  p = DxfFormatFixed(p, end, x);
  *p++ = ',';
  p = DxfFormatFixed(p, end, y);
  std::memcpy(p, suffix.data(), suffix.size());
  p += suffix.size();
  const std::size_t n = static_cast<std::size_t>(p - start);
  if (!direct) {
    if (pos_ + n + 1 > cap_) {
      overflow_ = true;
      return;
    }
    std::memcpy(Room(pos_ + n) + pos_, local, n);
  }
  pos_ += n;
  ++points_;
}
