// The DXF importer's reading cursor: the drawing text as (code, value) groups of two lines each.
// Every converter reads through one cursor, and a group can be handed back so that the walk
// examines it again; values are views that stay valid until the next read.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "model/dxf/text/DxfLines.h"
#include "model/dxf/text/DxfNumbers.h"

struct DxfGroup {
  int code = -1;           // group code; -1 when the code line is not a number
  std::string_view value;  // value line with its blanks removed
};

class DxfGroupReader {
 public:
  // The text ends at its first NUL byte or at the end of the view.
  explicit DxfGroupReader(std::string_view text);

  // Reads the next group; false at the end of the text (also when a code has no value line).
  bool ReadDxfGroup(DxfGroup& group);
  // The next ReadDxfGroup returns the group read last once more.
  void Unread() { pending_ = true; }
  bool AtEnd() const { return !pending_ && lines_.AtEnd(); }

 private:
  // One line. Blanks are removed except the line's last byte.
  bool ReadLine(std::string_view& line, std::string& scratch);

  std::string_view text_;
  DxfLineSplitter lines_;
  std::string codeScratch_, valueScratch_;
  DxfGroup last_;
  bool pending_ = false;
};
