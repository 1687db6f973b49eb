// The settings file store. The line rules (prefix match, one skipped character, nine digits, the
// first line wins on reads and every line is replaced on writes) are what existing "Para.ini"
// files were written against, so they are kept exactly; only the rewrite itself is made safe.
#include "settings/ParaFile.h"

#include <string_view>

#include "settings/AppGlobals.h"
#include "platform/FileReplace.h"

namespace {

constexpr const char* kParaName = "Para.ini";
// The copy older versions rewrote through; one left behind by a crash is removed.
constexpr const char* kParaCopyName = "Para1.ini";
// Writers of "Para.ini", in this program or another instance in the same folder, take turns on it.
constexpr const char* kParaLockName = "Para.ini.lock";
constexpr std::size_t kNumberChars = 9;

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// A line of the key's length or shorter belongs to it only when it is the key itself.
bool LineBelongs(std::string_view line, std::string_view key) {
  if (line.size() <= key.size()) return line == key;
  return line.compare(0, key.size(), key) == 0;
}

std::string_view ValueOf(std::string_view line, std::string_view key) {
  return line.size() > key.size() + 1 ? line.substr(key.size() + 1) : std::string_view();
}

// Calls visit(line) for each line, without its line end; a file made on Windows leaves a CR
// before the LF, which is not part of the line. Stops when visit returns true.
template <class Visit>
void ForEachLine(std::string_view text, Visit visit) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (visit(line)) return;
    pos = next;
  }
}

// The value of the first line of the key; false when there is none.
bool FindValue(const std::string& key, std::string& value) {
  std::string text;
  if (!ReadFileBytes(InCurrentDir(kParaName), text)) return false;
  bool found = false;
  ForEachLine(text, [&](std::string_view line) {
    if (!LineBelongs(line, key)) return false;
    value.assign(ValueOf(line, key));
    found = true;
    return true;
  });
  return found;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// At most nine characters, blanks and one sign first, digits up to the first other character.
int ParaNumber(const std::string& value) {
  const std::string_view text = std::string_view(value).substr(0, kNumberChars);
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Nine characters always fit in an int.
  int number = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) number = number * 10 + (text[i] - '0');
  return negative ? -number : number;
}

}  // namespace

int ReadParaValue(const std::string& key) {
  std::string value;
  return FindValue(key, value) ? ParaNumber(value) : 0;
}

std::string ReadParaString(const std::string& key) {
  std::string value;
  return FindValue(key, value) ? value : std::string();
}

bool WriteParaEntries(const std::vector<ParaEntry>& entries) {
  // A key or text with a line break would add lines of its own choosing; an empty key would
  // match every line.
  std::vector<const ParaEntry*> valid;
  for (const ParaEntry& e : entries)
    if (!e.key.empty() && !HasLineBreak(e.key) && !HasLineBreak(e.value)) valid.push_back(&e);
  if (valid.empty()) return false;

  std::vector<bool> stored(valid.size(), false);
  const bool written = RewriteFileAtomically(InCurrentDir(kParaName), kParaCopyName, kParaLockName, [&](const std::string& old) {
    std::string out;
    out.reserve(old.size() + 64);
    ForEachLine(old, [&](std::string_view line) {
      std::string replaced;
      // Each entry in turn, as the single writes would have done one after another.
      for (std::size_t i = 0; i < valid.size(); ++i) {
        if (!LineBelongs(line, valid[i]->key)) continue;
        replaced = valid[i]->key + "=" + valid[i]->value;
        line = replaced;
        stored[i] = true;
      }
      if (!line.empty()) {
        out.append(line);
        out.append("\r\n");
      }
      return false;
    });
    return out;
  });
  if (!written) return false;
  for (bool s : stored)
    if (!s) return false;
  return valid.size() == entries.size();
}

bool WriteParaValue(const std::string& key, int value) {
  return WriteParaEntries({ParaEntry{key, std::to_string(value)}});
}

bool WriteParaString(const std::string& key, const std::string& value) {
  return WriteParaEntries({ParaEntry{key, value}});
}
