// Automatic (hot-folder) mode: a scan thread takes each plot file that arrives in the working
// directory, sends it with the Print command's output chain, keeps a "br_" copy in the backup
// folder and removes it; a file whose job fails is moved to "unPrintedFile". Nothing switches
// the mode on (g_autoSendMode stays 0); it is kept whole for the day something does.
#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include "device/net/NetDevice.h"
#include "settings/Settings.h"

// The working directory of the mode, copied from the settings value "outfilepath" at each tick
// of timer 1, and the backup folder "brelunfileback" in the program's folder.
extern SharedText g_workDir, g_backupDir;
// Keeps two passes apart.
extern std::mutex g_autoSendLock;
// The pause after each file a pass sends, and between passes that found nothing to do.
extern std::atomic<int> g_autoSendFileWaitMs;  // 3000
extern std::atomic<int> g_autoSendIdleWaitMs;  // 500

// True for the seven endings of plot files the mode takes, compared exactly: ".plt", ".PLT",
// ".Plt", ".hp2", ".HP2", ".Hp2", ".hP2".
bool HasAutoSendEnding(const std::string& name);

// One pass over the listing of the working directory taken at its start. Each plot file is
// loaded into a document of its own (never the view's), written and sent; the pass's own files
// ("temp.plt", "temp_...") are never taken. Returns early, between files and within its waits,
// once stop is set or automatic mode ends.
void RunAutoSendPass(const ViewSettings& settings, const std::atomic<bool>& stop);
