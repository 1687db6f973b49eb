// Placeholder until the settings file lands: no file, every read 0.
#include "app/ParaFile.h"

int ReadParaValue(const std::string&) { return 0; }
std::string ReadParaString(const std::string&) { return {}; }
bool WriteParaValue(const std::string&, int) { return false; }
bool WriteParaString(const std::string&, const std::string&) { return false; }
