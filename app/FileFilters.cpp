// "HPGL Files (*.plt;*.hpg)|*.plt; *.hpg|All Files (*.*)|*.*||" -> "HPGL Files (*.plt;*.hpg) (*.plt
// *.PLT *.hpg *.HPG);;All Files (*.*) (*)".
#include "app/FileFilters.h"

#include <cctype>
#include <set>
#include <vector>

namespace {
// Empty parts are kept, and the text after the last separator is a part too: "A|*.x||" gives "A",
// "*.x", "" and "". QtFileFilter needs this to pair names with globs by position.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : text) {
    if (c == separator) {
      parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  parts.push_back(part);
  return parts;
}

std::string Trim(std::string s) {
  while (!s.empty() && s.front() == ' ') s.erase(s.begin());
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}
}  // namespace

std::string QtFileFilter(const std::string& filter) {
  std::vector<std::string> parts = Split(filter, '|');
  std::string out;
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    const std::string name = Trim(parts[i]);
    // The closing "||" yields an empty name, which ends the list; without the break a stray " ()"
    // entry would follow.
    if (name.empty()) break;
    std::vector<std::string> globs;
    std::set<std::string> seen;
    auto add = [&](const std::string& g) {
      if (!g.empty() && seen.insert(g).second) globs.push_back(g);
    };
    for (std::string glob : Split(parts[i + 1], ';')) {
      glob = Trim(glob);
      // As a plain wildcard "*.*" would miss names without a dot.
      if (glob == "*.*") glob.assign(1, '*');
      // The spelling as written goes in first, and `add` drops repeats: "*.HP2" gives "*.HP2
      // *.hp2", while "*" stays single.
      add(glob);
      std::string upper = glob, lower = glob;
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      add(lower);
      add(upper);
    }
    if (!out.empty()) out += ";;";
    out += name + " (";
    for (std::size_t g = 0; g < globs.size(); ++g) out += (g ? " " : "") + globs[g];
    out += ")";
  }
  return out;
}
