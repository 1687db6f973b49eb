// DXF text as lines. LF, CR LF and CR each end a line, so a drawing reads the same whichever
// system wrote it. The end of the text is told apart from an empty line, which is an empty value.
#pragma once

#include <cstddef>
#include <string_view>

class DxfLineSplitter {
 public:
  explicit DxfLineSplitter(std::string_view text) : text_(text) {}

  // The next line without its end; false once the text is used up (then line is left alone).
  // lowBytes tells whether the line holds a blank, a tab or another byte below them, so that a
  // caller that trims or removes blanks can pass over the many lines that have none.
  bool NextLine(std::string_view& line, bool& lowBytes) {
    const std::size_t size = text_.size();
    if (pos_ >= size) return false;
    const char* data = text_.data();
    const std::size_t start = pos_;
    std::size_t end = start;
    bool low = false;
    for (; end < size; ++end) {
      const char c = data[end];
      if (static_cast<unsigned char>(c) > ' ') continue;  // the common case: one compare
      if (c == '\n' || c == '\r') break;
      low = true;
    }
    line = std::string_view(data + start, end - start);
    lowBytes = low;
    if (end < size) end += (data[end] == '\r' && end + 1 < size && data[end + 1] == '\n') ? 2 : 1;
    pos_ = end;
    return true;
  }
  bool NextLine(std::string_view& line) {
    bool lowBytes;
    return NextLine(line, lowBytes);
  }

  bool AtEnd() const { return pos_ >= text_.size(); }
  void SkipToEnd() { pos_ = text_.size(); }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

// A group code line with its blanks already dealt with: a whole number of at most 9 characters,
// with an optional '-'. Anything else is no code (-1) and matches no group.
inline int DxfGroupCode(std::string_view text) {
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
