// The status line and the tray tip built from the shared state.
#include <gtest/gtest.h>

#include <clocale>

#include "app/TrayStatus.h"
#include "device/net/NetDevice.h"
#include "settings/AppGlobals.h"

namespace {

// Each case sets the shared state and the view's inputs, then compares both texts in full. The
// status line adds the mode, the port and the page size; the tip has just the state and, for
// network output, the devices.
TEST(TrayStatus, TextsFollowStateModePortAndMachines) {
  g_language = 0;
  struct Case {
    int printState, autoMode, waiting, cycle, port1Enabled, port2Enabled, online1;
    TrayInputs view;
    const char* status;
    const char* tip;
  } cases[] = {
      {0, 0, 0, 0, 1, 0, 1, {1, 1, 9600, 1200.5, 800},
       "Manual mode  Idle mode  Net Work   Device is online:10.0.0.7  "
       "Normal mode, Page Size: X=(1200.5000)mm; Y=(800.0000)mm; ",
       "Idle mode  Device is online:10.0.0.7"},
      {2, 0, 0, 1, 1, 1, 0, {1, 1, 9600, 2.25, 3},
       "Manual mode  waiting for printing  Net Work   Device not online:10.0.0.7  Device not online:0.0.0.0  "
       "Circle mode, Page Size: X=( 2.2500)mm; Y=( 3.0000)mm; ",
       "waiting for printing  Device not online:10.0.0.7  Device not online:0.0.0.0"},
      {1, 1, 4, 0, 0, 0, 0, {0, 3, 19200, 0, 0},
       "Auto mode  File printing, waiting file(s): 4  Serial port COM3,19200,8bits,No parity   "
       "Normal mode, Page Size: X=( 0.0000)mm; Y=( 0.0000)mm; ",
       "File printing, waiting file(s): 4"},
  };
  // Numbers never take the locale's decimal comma.
  bool comma = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  // Every global the table covers is set anew in each pass, so no case depends on the one before.
  for (const Case& c : cases) {
    g_printState = c.printState;
    g_autoSendMode = c.autoMode;
    g_waitingFiles = c.waiting;
    g_cycleOutput = c.cycle;
    g_netPort1Enabled = c.port1Enabled;
    g_netPort2Enabled = c.port2Enabled;
    g_deviceOnline1 = c.online1;
    // Only the first address is set, which is why the second case shows port 2 as 0.0.0.0.
    g_deviceIp1.Set("10.0.0.7");
    TrayTexts t = UpdateTrayStatus(c.view);
    EXPECT_EQ(t.status, c.status);
    EXPECT_EQ(t.tip, c.tip);
  }
  // Where the German locale is not installed, setlocale changed nothing and there is nothing to
  // put back; the cases then run without the decimal comma.
  if (comma) std::setlocale(LC_ALL, "C");
  g_autoSendMode = 0;
  g_cycleOutput = 0;
}

}  // namespace
