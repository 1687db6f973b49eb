// The settings file "Para.ini" in the program's folder g_currentDir: lines "key=value", matched
// by prefix. Every read scans the file anew; every write rewrites it whole through a temporary
// file of its own, renamed over the original only once the new text is safely on disk, while it
// holds the lock "Para.ini.lock" beside it, so two writers take turns.
#pragma once

#include <string>
#include <vector>

// A line belongs to a key when its first characters are the key; the one character after the key
// (normally '=') is skipped and the rest of the line is the value. A CR at the end of a line is
// not part of it.
//
// The first 9 characters of the value read as a decimal integer (blanks and one sign allowed);
// 0 when the file, the key or the digits are missing.
int ReadParaValue(const std::string& key);
// The whole value of the first line of the key; the empty text when the file or the key is missing.
std::string ReadParaString(const std::string& key);

// Replace every line of the key by key=value; empty lines are dropped and lines end with CR LF.
// A key with no line is not added and a missing "Para.ini" is not created. False when the value
// was not stored: no writable "Para.ini", no line for the key, a text holding CR or LF, or a
// rewrite that failed (the old file is then left as it was).
bool WriteParaValue(const std::string& key, int value);
bool WriteParaString(const std::string& key, const std::string& value);

// Several writes done in one rewrite, with the same result as the single writes in this order.
// A save of the whole settings sheet is one atomic change of the file instead of dozens.
struct ParaEntry {
  std::string key;
  std::string value;  // numbers already formatted as decimal text
};
// False when any entry was not stored (as above); the others are still written.
bool WriteParaEntries(const std::vector<ParaEntry>& entries);
