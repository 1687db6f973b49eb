// Helpers of the reader and writer tests: a one-line description of each element, so that an
// expected model reads as a short list of strings, and a reader that runs both steps.
#pragma once

#include <string>
#include <vector>

#include "model/plot/HpglReader.h"
#include "model/plot/PlotModel.h"

// "L50 PU p1 t0 0,0 10,10", "B55 p1 t3 o1 si0.1879,0.269 di0,0 @5,5 'abc'", "O56 'PU'".
std::string Describe(const CBRPattern& p);
std::vector<std::string> Describe(const PatternList& list);

// NormalizeText then ParseCommands with the given unit factors.
int ReadHpgl(CBRHPGLFile& file, const std::string& bytes, float xUnit = 0.025f, float yUnit = 0.025f);

// Sets the reader's globals to a known state for one test and puts them back afterwards.
class ReaderGlobals {
 public:
  ReaderGlobals();
  ~ReaderGlobals();
 private:
  int pageWidth_;
  unsigned char slots_[9];
};
