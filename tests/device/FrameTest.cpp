// The device frame: what each routine makes of a frame and the reassembly of frames from a
// byte stream.
#include <gtest/gtest.h>

#include "settings/AppGlobals.h"
#include "device/net/NetFrame.h"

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
}  // namespace
