// Placeholder until the text table lands: every entry is missing.
#include "app/TextTable.h"

#include "app/AppGlobals.h"

const std::string& GetText(int, int, int) {
  static const std::string empty;
  return empty;
}

const std::string& GetText(int group, int item) { return GetText(group, item, g_language.load()); }
