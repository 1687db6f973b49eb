// The run log "cutMachineLog.log" in the program's folder: emptied at each start and kept open,
// one line per event ("%Y-%m-%d %H:%M:%S", a tab, the message, CR LF). Safe from any thread.
#pragma once

#include <string>

// Empties (or creates) the log at path and writes the start line. Returns false when the file
// cannot be made; the program runs on and later lines are dropped.
bool OpenRunLog(const std::string& path);
void AppendRunLog(const std::string& text);
void CloseRunLog();
