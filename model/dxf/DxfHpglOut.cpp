// Bounded HPGL output for the DXF importer. Items are formatted straight into the text while the
// bound leaves room for the longest item, and through a small local buffer near the end; the
// text's room doubles as it fills, so a small drawing never touches more memory than it needs.
#include "model/dxf/DxfHpglOut.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

// "%f" is the value rounded to millionths, ties to even, on the exact binary value. For the
// plotter range that is exact integer arithmetic: v = M * 2^E, and M * 10^6 fits 128 bits.
// Larger values go through std::to_chars, which gives the same digits more slowly.
char* DxfFormatFixed(char* p, char* end, double v) {
  if (!(std::fabs(v) < 1099511627776.0) || end - p < 32) {  // 2^40
    auto [ptr, ec] = std::to_chars(p, end, v, std::chars_format::fixed, 6);
    return ec == std::errc() ? ptr : p;
  }
  int exponent = 0;
  const double mantissa = std::frexp(std::fabs(v), &exponent);  // v = mantissa * 2^exponent
  const auto m = static_cast<std::uint64_t>(std::ldexp(mantissa, 53));  // exact, < 2^53
  const int shift = 53 - exponent;  // v = m * 2^-shift
  std::uint64_t units = 0;          // v in millionths, rounded
  const unsigned __int128 scaled = static_cast<unsigned __int128>(m) * 1000000u;
  if (shift <= 0) {
    units = static_cast<std::uint64_t>(scaled << -shift);
  } else if (shift < 100) {
    const unsigned __int128 one = static_cast<unsigned __int128>(1) << shift;
    const unsigned __int128 rest = scaled & (one - 1);
    const unsigned __int128 half = one >> 1;
    units = static_cast<std::uint64_t>(scaled >> shift);
    if (rest > half || (rest == half && (units & 1))) ++units;
  }  // else: far below half a millionth, rounds to 0
  if (std::signbit(v)) *p++ = '-';
  const std::uint64_t whole = units / 1000000u;
  std::uint32_t frac = static_cast<std::uint32_t>(units % 1000000u);
  auto [ptr, ec] = std::to_chars(p, end, whole);
  (void)ec;  // room was checked above
  p = ptr;
  *p++ = '.';
  for (int i = 5; i >= 0; --i) {
    p[i] = static_cast<char>('0' + frac % 10);
    frac /= 10;
  }
  return p + 6;
}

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
