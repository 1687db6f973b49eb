// The importer's HPGL output: a caller's buffer with a hard bound. Numbers are written like
// "%f" (six decimals, a point as decimal sign) through std::to_chars, so the text is the same in
// every locale. A write that would not fit, with the final NUL, sets the overflow flag instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "model/dxf/text/DxfNumbers.h"

class DxfHpglOut {
 public:
  DxfHpglOut(char* buffer, std::size_t capacity) : buf_(buffer), cap_(capacity) {}

  void Text(std::string_view text);
  // prefix, x, ',', y, suffix; e.g. ("SP1;PU", x, y, ";") or (",", x, y, "").
  void Point(std::string_view prefix, double x, double y, std::string_view suffix);

  bool overflow() const { return overflow_; }
  std::size_t length() const { return pos_; }
  std::size_t capacity() const { return cap_; }
  std::uint64_t pointsWritten() const { return points_; }
  // Points that could still fit if each took its shortest form (",0.000000,0.000000").
  std::size_t PointRoom() const { return (cap_ - pos_) / kShortestPoint + 2; }

  static constexpr std::size_t kShortestPoint = 18;

 private:
  char* buf_;
  std::size_t cap_;
  std::size_t pos_ = 0;
  std::uint64_t points_ = 0;
  bool overflow_ = false;
};
