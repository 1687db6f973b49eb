// The raw rows of the text table, kept apart from the lookup so that the data file is nothing
// but the texts themselves and the tests can walk every row.
#pragma once

#include <cstddef>

struct TextEntry {
  int group;
  int item;
  const char* english;
  const char* chinese;  // UTF-8
};

// In ascending (group, item) order.
extern const TextEntry kTextEntries[];
extern const std::size_t kTextEntryCount;
