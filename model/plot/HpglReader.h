// The HPGL reader: NormalizeText rewrites a plot file's bytes into ';'-ended commands without
// blanks, ParseCommands turns that text into the elements of a CBRHPGLFile. Both take any bytes
// (labels may hold double-byte codes, NUL is an ordinary byte) and never read past the text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/plot/PlotModel.h"

// Index of a two-letter mnemonic in the reader's table plus 10 ("DF" 10 ... "LO" 39), -1 when the
// pair is no mnemonic. Upper case only.
int LookupMnemonic(char first, char second);

// Rewrites the source into target and returns the number of bytes written, -1 for an empty
// source. The target is sized from the source: it can grow by one ';' per command.
int NormalizeText(std::string_view source, std::string& target);

// The integer value of a parameter: atoi's value (saturated to 32 bits), moved one unit away from
// zero when a '.' and a digit 5..9 follow the leading run of digits and signs ("-0.5" gives -1).
int32_t ParseInt(std::string_view text);

// The state the reader keeps from command to command.
struct HpglReadState {
  char terminator = 3;        // label terminator, ETX until a DT
  CBRLBStr label;             // working label: pen, line type, SI, DI, LO, position
  std::string penCommand = "PU";
  CBRCoordinate last{-1, -2};  // last point read; reset at every pen change
  int pageFeeds = 0;          // PG commands read so far
  int64_t pageWidth = 0;      // offset of one page feed, in plotter units
  bool scaleOn = true;
  double fx = 1.0, fy = 1.0;  // elements are divided by these after PU, PD, PA and LB
  // The tail element is the single-point move (or the no-op move) whose first pair gave the
  // working label its position; a following LB takes its place.
  bool tailIsLabelMove = false;
  std::vector<CBRCoordinate> scratch;  // pairs of the command being read
};

// Reads the normalised text into file.m_patterns (appending). Resets the four counters, returns
// and stores the total of labels, lines and other commands. The unit factors are millimetres per
// plotter unit (nominal 0.025); a factor that is not a positive number leaves that axis unscaled.
int ParseCommands(CBRHPGLFile& file, std::string_view text, float xUnit, float yUnit);

// One PU, PD or PA command: params is the text between the mnemonic and its ';'. A line element,
// or an other-command element holding commandText when there is nothing to move or draw.
void AddLine(CBRHPGLFile& file, HpglReadState& state, std::string_view command,
             std::string_view params, std::string_view commandText);
// A label element with the text between "LB" and the terminator.
void AddLabel(CBRHPGLFile& file, HpglReadState& state, std::string_view text);
// An other-command element holding the text verbatim.
void AddOtherCommand(CBRHPGLFile& file, HpglReadState& state, std::string_view text);
