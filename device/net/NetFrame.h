// The machine's 8-byte control frame (0xA5, command, four free bytes, status, 0xB2) and the
// reassembly of frames from a TCP byte stream, which has no message boundaries: every whole
// frame is found in order, a frame split over receives is joined, stray bytes are skipped.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

using DeviceFrame = std::array<uint8_t, 8>;

constexpr uint8_t kFrameStart = 0xA5;
constexpr uint8_t kFrameEnd = 0xB2;
constexpr uint8_t kCmdPageResult = 1;
constexpr uint8_t kCmdKeepAlive = 9;
constexpr uint8_t kCmdStateQuery = 12;
constexpr uint8_t kCmdMachineState = 13;

// The program's own frames.
constexpr DeviceFrame kKeepAliveAnswer = {0xA5, 0x09, 0x04, 0x00, 0x00, 0x00, 0x01, 0xB2};
constexpr DeviceFrame kStateQueryFrame = {0xA5, 0x0C, 0x04, 0x00, 0x00, 0x00, 0x00, 0xB2};

inline uint8_t FrameCommand(const DeviceFrame& f) { return f[1]; }
inline uint8_t FrameStatus(const DeviceFrame& f) { return f[6]; }

// What the connection loop makes of a frame.
enum class LoopVerdict { kIgnore, kKeepAlive, kValid };
LoopVerdict JudgeLoopFrame(const DeviceFrame& f);

// What a sender waiting for a page result makes of a frame.
enum class WaitVerdict { kKeepWaiting, kKeepAlive, kPageDone, kRefused, kUnexpected };
WaitVerdict JudgeWaitFrame(const DeviceFrame& f);

// What the wait after a whole job makes of a frame.
enum class ExchangeVerdict { kIgnore, kKeepAlive, kPageDone, kRefused };
ExchangeVerdict JudgeExchangeFrame(const DeviceFrame& f);

// What the state query makes of a frame.
enum class QueryVerdict { kReady, kBusy, kPageDone, kRefused, kKeepAlive, kFailure };
QueryVerdict JudgeQueryFrame(const DeviceFrame& f);

// Collects received bytes and hands out the whole frames among them, in order.
class FrameReader {
 public:
  void Append(const uint8_t* data, std::size_t size);
  // The next whole frame; bytes before it that cannot start a frame are dropped.
  std::optional<DeviceFrame> Next();
  std::size_t Buffered() const { return bytes_.size() - start_; }
  void Clear() {
    bytes_.clear();
    start_ = 0;
  }

 private:
  std::vector<uint8_t> bytes_;
  std::size_t start_ = 0;
};
