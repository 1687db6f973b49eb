// The DXF group reader: lines, blank removal and locale-free number reading. The reader never
// looks past the text it was given, so a file cut anywhere ends the walk cleanly.
#include "model/dxf/DxfGroupReader.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

DxfGroupReader::DxfGroupReader(std::string_view text) : text_(text) {}

bool DxfGroupReader::ReadLine(std::string_view& line, std::string& scratch) {
  const std::size_t size = text_.size();
  if (pos_ >= size) return false;
  const char* data = text_.data();
  const std::size_t start = pos_;
  std::size_t end = start;
  bool blanks = false;
  for (; end < size; ++end) {
    const char c = data[end];
    if (static_cast<unsigned char>(c) > ' ') continue;  // the common case: one compare
    if (c == '\n' || c == '\r') break;
    if (c == ' ') blanks = true;
  }
  pos_ = end;
  if (pos_ < size) {
    pos_ += (data[pos_] == '\r' && pos_ + 1 < size && data[pos_ + 1] == '\n') ? 2 : 1;
  }
  if (!blanks || end - start < 2) {
    line = std::string_view(data + start, end - start);
    return true;
  }
  // Every blank goes except the last byte of the line, which is kept as it is.
  scratch.clear();
  for (std::size_t i = start; i + 1 < end; ++i)
    if (data[i] != ' ') scratch.push_back(data[i]);
  scratch.push_back(data[end - 1]);
  line = scratch;
  return true;
}

// A code line is a whole number; anything else is no code (-1) and matches nothing.
static int ParseCode(std::string_view text) {
  if (text.empty() || text.size() > 9) return -1;
  std::size_t i = text[0] == '-' ? 1 : 0;
  if (i == text.size()) return -1;
  int value = 0;
  for (; i < text.size(); ++i) {
    const unsigned digit = static_cast<unsigned char>(text[i]) - '0';
    if (digit > 9) return -1;
    value = value * 10 + static_cast<int>(digit);
  }
  return text[0] == '-' ? -value : value;
}

bool DxfGroupReader::ReadDxfGroup(DxfGroup& group) {
  if (pending_) {
    pending_ = false;
    group = last_;
    return true;
  }
  std::string_view code, value;
  if (!ReadLine(code, codeScratch_) || !ReadLine(value, valueScratch_)) {
    pos_ = text_.size();
    return false;
  }
  last_.code = ParseCode(code);
  last_.value = value;
  group = last_;
  return true;
}

// Leading white space and a '+' sign are skipped, as atof and atoi do.
static const char* SkipLead(const char* first, const char* last) {
  while (first != last && (*first == '\t' || *first == ' ' || *first == '\v' || *first == '\f')) ++first;
  if (first != last && *first == '+' && first + 1 != last && first[1] != '-') ++first;
  return first;
}

double DxfAtof(std::string_view text) {
  const char* last = text.data() + text.size();
  const char* first = SkipLead(text.data(), last);
  double value = 0.0;
  auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) {
    // Underflow reads as 0; overflow is no usable number.
    for (const char* p = first; p + 1 < last; ++p)
      if ((*p == 'e' || *p == 'E') && p[1] == '-') return 0.0;
    return std::numeric_limits<double>::quiet_NaN();
  }
  if (ec != std::errc()) return 0.0;
  return value;
}

int DxfAtoi(std::string_view text) {
  const char* last = text.data() + text.size();
  const char* first = SkipLead(text.data(), last);
  int value = 0;
  auto [ptr, ec] = std::from_chars(first, last, value);
  if (ec != std::errc()) return 0;
  return value;
}
