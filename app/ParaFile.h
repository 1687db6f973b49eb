// The settings file "Para.ini" in the program's folder: lines "key=value", matched by prefix.
// Every read scans the file anew; every write rewrites it whole through "Para1.ini".
#pragma once

#include <string>

// 0 when the file, the key or the digits are missing.
int ReadParaValue(const std::string& key);
// The empty text when the file or the key is missing.
std::string ReadParaString(const std::string& key);
// False when nothing could be written.
bool WriteParaValue(const std::string& key, int value);
bool WriteParaString(const std::string& key, const std::string& value);
