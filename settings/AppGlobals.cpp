// The program folder and the tool-slot table, which the reader needs from the first file on.
#include "settings/AppGlobals.h"

#include <mutex>

#include "platform/ProgramFolder.h"

std::string g_currentDir;

void InitCurrentDir() {
  if (g_currentDir.empty()) g_currentDir = CurrentDirectory();
}

std::string InCurrentDir(const std::string& name) {
  InitCurrentDir();
  return JoinPath(g_currentDir, name);
}

// The defaults a cutting machine gets when no slot is set up for cutting: SP1 draw, SP2 kiss
// cut, SP3 cut, SP4 draw, SP5..SP8 draw.
uint8_t g_spSlotType[9] = {0, 1, 0, 2, 1, 1, 1, 1, 1};
uint8_t g_spTypeCount[4] = {1, 6, 1, 0};
std::atomic<int> g_language{1};

std::atomic<int> g_printState{kPrintIdle};
std::atomic<int> g_sending{0};
std::atomic<int> g_autoSendMode{0};
std::atomic<int> g_waitingFiles{0};
std::atomic<int> g_cycleOutput{0};
std::atomic<int> g_cycleRepeat{0};
std::atomic<int> g_jobActive{0};

namespace {
std::mutex g_passFolderLock;
std::string g_passFolder;
}  // namespace

void SetAutoSendPassFolder(const std::string& folder) {
  std::lock_guard<std::mutex> lock(g_passFolderLock);
  g_passFolder = folder;
}

std::string AutoSendPassFolder() {
  std::lock_guard<std::mutex> lock(g_passFolderLock);
  return g_passFolder;
}

std::string UnprintedFolder() {
  const std::string pass = AutoSendPassFolder();
  return pass.empty() ? InCurrentDir("unPrintedFile") : JoinPath(pass, "unPrintedFile");
}
