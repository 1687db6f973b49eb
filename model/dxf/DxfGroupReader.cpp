// The DXF group reader: groups of two lines with their blanks removed. The reader never looks
// past the text it was given, so a file cut anywhere ends the walk cleanly.
#include "model/dxf/DxfGroupReader.h"

#include <cstring>

DxfGroupReader::DxfGroupReader(std::string_view text) : text_(text), lines_(text) {
  if (const void* nul = std::memchr(text.data(), '\0', text.size()))
    text_ = text.substr(0, static_cast<const char*>(nul) - text.data());
  lines_ = DxfLineSplitter(text_);
}

bool DxfGroupReader::ReadLine(std::string_view& line, std::string& scratch) {
  std::string_view raw;
  bool lowBytes = false;
  if (!lines_.NextLine(raw, lowBytes)) return false;
  if (!lowBytes || raw.size() < 2) {
    line = raw;
    return true;
  }
  // Every blank goes except the last byte of the line, which is kept as it is.
  scratch.clear();
  for (std::size_t i = 0; i + 1 < raw.size(); ++i)
    if (raw[i] != ' ') scratch.push_back(raw[i]);
  scratch.push_back(raw.back());
  line = scratch;
  return true;
}

bool DxfGroupReader::ReadDxfGroup(DxfGroup& group) {
  if (pending_) {
    pending_ = false;
    group = last_;
    return true;
  }
  std::string_view code, value;
  if (!ReadLine(code, codeScratch_) || !ReadLine(value, valueScratch_)) {
    lines_.SkipToEnd();
    return false;
  }
  last_.code = DxfGroupCode(code);
  last_.value = value;
  group = last_;
  return true;
}
