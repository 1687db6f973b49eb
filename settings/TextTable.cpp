// Lookup of the text table. The rows are turned once into strings held for the whole run, so a
// caller may keep the reference, and the lookup is safe from any thread after that first use.
#include "settings/TextTable.h"

#include <map>
#include <utility>

#include "settings/AppGlobals.h"
#include "settings/TextTableData.h"

namespace {

constexpr int kLastGroup = 16;

using TextKey = std::pair<int, int>;  // group, item x 10 + language

const std::map<TextKey, std::string>& Table() {
  static const std::map<TextKey, std::string> table = [] {
    std::map<TextKey, std::string> t;
    for (std::size_t i = 0; i < kTextEntryCount; ++i) {
      const TextEntry& e = kTextEntries[i];
      t.emplace(TextKey{e.group, e.item * 10}, e.english);
      t.emplace(TextKey{e.group, e.item * 10 + 1}, e.chinese);
    }
    return t;
  }();
  return table;
}

}  // namespace

const std::string& GetUIText(int group, int item, int language) {
  static const std::string empty;
  // Group and item were unsigned in the callers' interface: negative ones name nothing.
  if (group < 0 || group > kLastGroup || item < 0 || item > 100000000 || (language != 0 && language != 1))
    return empty;
  const auto& table = Table();
  const auto it = table.find(TextKey{group, item * 10 + language});
  return it == table.end() ? empty : it->second;
}

const std::string& GetUIText(int group, int item) { return GetUIText(group, item, g_language.load()); }
