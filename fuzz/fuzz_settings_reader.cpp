// Any bytes as "Para.ini" (and as "deviceList.txt") through the settings readers and a full
// settings load: files come from old installations and hand edits, so nothing in them may crash
// the program or read out of bounds.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "settings/AppGlobals.h"
#include "settings/Messages.h"
#include "settings/ParaFile.h"
#include "settings/Settings.h"

namespace {

class QuietSink : public MessageSink {
 public:
  void ShowMessage(int, int, const std::string&) override {}
};

// A plain buffer, so that the clean-up at exit never meets a destroyed string.
char g_folder[] = "/tmp/fuzz-settings-XXXXXX";

void RemoveFolder() {
  for (const char* name : {"/Para.ini", "/Para1.ini", "/deviceList.txt"})
    unlink((std::string(g_folder) + name).c_str());
  rmdir(g_folder);
}

std::string Folder() {
  static const bool made = [] {
    if (mkdtemp(g_folder) == nullptr) std::abort();
    std::atexit(RemoveFolder);
    return true;
  }();
  (void)made;
  return g_folder;
}

void WriteFile(const std::string& name, const uint8_t* data, size_t size) {
  std::ofstream out(Folder() + "/" + name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QuietSink sink;
  static const bool ready = [] {
    g_currentDir = Folder();
    SetMessageSink(&sink);
    return true;
  }();
  (void)ready;

  WriteFile("Para.ini", data, size);
  // The same bytes as the machine list too: both files are lines of text with numbers.
  WriteFile("deviceList.txt", data, size);

  for (const char* key : {"baud", "angle", "angle1", "outputport", "xunit", "sp1", "", "VisionFlag"}) {
    (void)ReadParaValue(key);
    (void)ReadParaString(key);
  }
  ViewSettings view;
  LoadSettings(view);
  if (g_deviceCount < 0 || g_deviceCount > kMaxDevices) std::abort();
  for (int i = 0; i < g_deviceCount; ++i)
    if (g_devices[i].name.size() > kDeviceNameBytes || !(g_devices[i].width > 0.0f)) std::abort();
  if (g_language != 0 && g_language != 1) std::abort();
  for (int n = 1; n <= 8; ++n)
    if (g_spSlotType[n] > 3) std::abort();
  // A rewrite of the same file must keep every line that had content.
  (void)WriteParaValue("baud", 9600);
  return 0;
}
