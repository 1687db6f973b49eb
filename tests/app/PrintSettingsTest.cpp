/*
 * Checks the mapping from baud rates to codes, and the auto-send timer's flag against the calls
 * that reach a recording timer host.
 */
#include "app/PrintSettings.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

TEST(PrintSettings, BaudRateCodesAndTheNineSixHundredTest) {
  // Code 0 stands for 115200 and is also the answer for rates without a code of their own, here 0
  // and 38400.
  const std::pair<int, int> table[] = {{57600, 1}, {14400, 2}, {19200, 3}, {9600, 4},
                                       {4800, 5},  {115200, 0}, {0, 0},    {38400, 0}};
  for (auto [baud, code] : table) EXPECT_EQ(BaudRateCode(baud), code) << baud;
  EXPECT_TRUE(IsBaud9600(9600));
  EXPECT_FALSE(IsBaud9600(4800));
  EXPECT_FALSE(IsBaud9600(19200));
}

namespace {
struct RecordingTimers : ViewTimers {
  std::vector<std::pair<int, int>> calls;  // (id, period), period -1 for a kill
  void SetTimer(int id, int periodMs) override { calls.push_back({id, periodMs}); }
  void KillTimer(int id) override { calls.push_back({id, -1}); }
};
}  // namespace

TEST(PrintSettings, AutoSendTimerFlagFollowsArmAndKillAndNoHostDropsCalls) {
  RecordingTimers timers;
  // The recorder lives on this test's stack, so the host it replaces is put back before the test
  // ends.
  ViewTimers* before = SetViewTimers(&timers);
  ArmAutoSendTimer(500);
  EXPECT_EQ(g_autoSendTimerOn.load(), 1);
  KillAutoSendTimer();
  EXPECT_EQ(g_autoSendTimerOn.load(), 0);
  EXPECT_EQ(timers.calls, (std::vector<std::pair<int, int>>{{IDT_AUTOSEND, 500}, {IDT_AUTOSEND, -1}}));
  SetViewTimers(before);
  SetViewTimer(IDT_CYCLEPRINT, 1000);  // no host: nothing happens
  EXPECT_EQ(timers.calls.size(), 2u);
}
