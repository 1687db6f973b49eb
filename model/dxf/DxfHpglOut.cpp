// Bounded HPGL output for the DXF importer. Items are formatted straight into the buffer while
// there is room for the longest item, and through a small local buffer near the end.
#include "model/dxf/DxfHpglOut.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {
// Longest item: prefix and suffix of a few bytes and two numbers of the 32-bit range.
constexpr std::size_t kItemRoom = 128;
}  // namespace

void DxfHpglOut::Text(std::string_view text) {
  if (overflow_) return;
  if (pos_ + text.size() + 1 > cap_) {
    overflow_ = true;
    return;
  }
  std::memcpy(buf_ + pos_, text.data(), text.size());
  pos_ += text.size();
  buf_[pos_] = '\0';
}

void DxfHpglOut::Point(std::string_view prefix, double x, double y, std::string_view suffix) {
  if (overflow_) return;
  char local[kItemRoom];
  const bool direct = pos_ + kItemRoom + 1 <= cap_;
  char* start = direct ? buf_ + pos_ : local;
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
    std::memcpy(buf_ + pos_, local, n);
  }
  pos_ += n;
  buf_[pos_] = '\0';
  ++points_;
}
