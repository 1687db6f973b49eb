// The cycle gate ends when the operator switches cycle output off from another thread, as the
// view does while the send thread waits for the machine's go.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "settings/AppGlobals.h"
#include "tests/device/SimMachine.h"

namespace {

class SerialCycleThread : public SerialFixture {};

TEST_F(SerialCycleThread, GateEndsWhenCycleOutputIsSwitchedOff) {
  // The machine answers every line feed with room and never says go.
  SimMachine sim(folder_.path(), {"--baud", "0", "--answers", "4"});
  g_cycleOutput = 1;
  g_cyclePending = 1;
  std::thread operatorSwitch([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    g_cycleOutput = 0;
    g_cyclePending = 0;
  });
  const auto start = std::chrono::steady_clock::now();
  const int result = SendJob(sim.device(), MakeJob({500, 500}));
  const auto took = std::chrono::steady_clock::now() - start;
  operatorSwitch.join();
  sim.Finish();
  EXPECT_EQ(result, 0);
  EXPECT_LT(took, std::chrono::seconds(3));
  EXPECT_EQ(sim.Record(), "");
  EXPECT_GT(sim.CountEvents("query 4"), 2);
}

}  // namespace
