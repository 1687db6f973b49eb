// The device frame: what each routine makes of a frame, the reassembly of frames from a byte
// stream, and the status texts built from the shared state.
#include <gtest/gtest.h>

#include <clocale>

#include "app/AppGlobals.h"
#include "app/NetFrame.h"
#include "app/TrayStatus.h"

namespace {
DeviceFrame F(uint8_t command, uint8_t status, uint8_t start = 0xA5, uint8_t end = 0xB2) {
  return {start, command, 0xA5, 0xB2, 0x5A, 0xFF, status, end};  // bytes 2..5 are never looked at
}

TEST(DeviceFrame, EachRoutineJudgesFramesAsTheProtocolSays) {
  using L = LoopVerdict;
  using W = WaitVerdict;
  using E = ExchangeVerdict;
  using Q = QueryVerdict;
  struct Case {
    DeviceFrame frame;
    L loop;
    W wait;
    E exchange;
    Q query;
  } cases[] = {
      {F(1, 1), L::kValid, W::kPageDone, E::kPageDone, Q::kPageDone},
      {F(1, 0), L::kValid, W::kRefused, E::kRefused, Q::kRefused},
      {F(1, 2), L::kIgnore, W::kUnexpected, E::kIgnore, Q::kFailure},
      {F(9, 0), L::kKeepAlive, W::kKeepAlive, E::kKeepAlive, Q::kKeepAlive},
      {F(9, 1), L::kIgnore, W::kUnexpected, E::kIgnore, Q::kFailure},
      {F(13, 1), L::kValid, W::kKeepWaiting, E::kIgnore, Q::kReady},
      {F(13, 0), L::kValid, W::kKeepWaiting, E::kIgnore, Q::kBusy},
      {F(13, 2), L::kIgnore, W::kUnexpected, E::kIgnore, Q::kFailure},
      {F(12, 0), L::kIgnore, W::kUnexpected, E::kIgnore, Q::kFailure},
      {F(1, 1, 0xA4), L::kIgnore, W::kUnexpected, E::kIgnore, Q::kFailure},
      {F(1, 1, 0xA5, 0xB3), L::kIgnore, W::kUnexpected, E::kIgnore, Q::kFailure},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "command " << int(c.frame[1]) << " status " << int(c.frame[6])
                                    << " marks " << int(c.frame[0]) << "/" << int(c.frame[7]));
    EXPECT_EQ(JudgeLoopFrame(c.frame), c.loop);
    EXPECT_EQ(JudgeWaitFrame(c.frame), c.wait);
    EXPECT_EQ(JudgeExchangeFrame(c.frame), c.exchange);
    EXPECT_EQ(JudgeQueryFrame(c.frame), c.query);
  }
}

TEST(DeviceFrame, ReaderFindsEveryWholeFrameInOrderAcrossReceives) {
  using Bytes = std::vector<uint8_t>;
  const Bytes result = {0xA5, 0x01, 0xA5, 0xB2, 0xB2, 0xA5, 0x01, 0xB2};
  const Bytes state = {0xA5, 0x0D, 0x04, 0x00, 0x00, 0x00, 0x01, 0xB2};
  auto join = [](std::initializer_list<Bytes> parts) {
    Bytes all;
    for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  };
  struct Case {
    const char* name;
    std::vector<Bytes> receives;
    std::vector<Bytes> frames;
  } cases[] = {
      {"result then state in one receive", {join({result, state})}, {result, state}},
      {"frame split 3 + 5", {Bytes(result.begin(), result.begin() + 3), Bytes(result.begin() + 3, result.end())},
       {result}},
      {"split 7 + 1 with a state frame behind",
       {Bytes(result.begin(), result.begin() + 7), join({Bytes(result.end() - 1, result.end()), state})},
       {result, state}},
      {"junk and a false start before", {join({{0x00, 'x', 0xB2, 0xA5, 0x01}, result})}, {result}},
      {"byte by byte", {}, {result}},
      {"less than a frame", {Bytes(state.begin(), state.begin() + 7)}, {}},
  };
  for (auto& r : result) cases[4].receives.push_back({r});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrameReader reader;
    std::vector<Bytes> got;
    for (const Bytes& r : c.receives) {
      reader.Append(r.data(), r.size());
      while (auto f = reader.Next()) got.emplace_back(f->begin(), f->end());
    }
    EXPECT_EQ(got, c.frames);
  }
}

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
  for (const Case& c : cases) {
    g_printState = c.printState;
    g_autoSendMode = c.autoMode;
    g_waitingFiles = c.waiting;
    g_cycleOutput = c.cycle;
    g_netPort1Enabled = c.port1Enabled;
    g_netPort2Enabled = c.port2Enabled;
    g_deviceOnline1 = c.online1;
    g_deviceIp1.Set("10.0.0.7");
    TrayTexts t = UpdateTrayStatus(c.view);
    EXPECT_EQ(t.status, c.status);
    EXPECT_EQ(t.tip, c.tip);
  }
  if (comma) std::setlocale(LC_ALL, "C");
  g_autoSendMode = 0;
  g_cycleOutput = 0;
}
}  // namespace
