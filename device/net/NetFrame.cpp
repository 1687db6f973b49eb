// Verdicts on the device frame for each routine that reads one, and the stream reassembly.
// Bytes 2..5 of a received frame are never examined, so they may hold 0xA5 or 0xB2; a start
// byte whose frame does not end in 0xB2 is skipped one byte at a time.
#include "device/net/NetFrame.h"

namespace {
bool Framed(const DeviceFrame& f) { return f[0] == kFrameStart && f[7] == kFrameEnd; }
}  // namespace

LoopVerdict JudgeLoopFrame(const DeviceFrame& f) {
  if (!Framed(f)) return LoopVerdict::kIgnore;
  uint8_t c = FrameCommand(f), s = FrameStatus(f);
  if (c == kCmdKeepAlive && s == 0) return LoopVerdict::kKeepAlive;
  if ((c == kCmdPageResult || c == kCmdMachineState) && (s == 0 || s == 1)) return LoopVerdict::kValid;
  return LoopVerdict::kIgnore;
}

WaitVerdict JudgeWaitFrame(const DeviceFrame& f) {
  if (!Framed(f)) return WaitVerdict::kUnexpected;
  uint8_t c = FrameCommand(f), s = FrameStatus(f);
  if (c == kCmdMachineState && (s == 0 || s == 1)) return WaitVerdict::kKeepWaiting;
  if (c == kCmdKeepAlive && s == 0) return WaitVerdict::kKeepAlive;
  if (c == kCmdPageResult && s == 1) return WaitVerdict::kPageDone;
  if (c == kCmdPageResult && s == 0) return WaitVerdict::kRefused;
  return WaitVerdict::kUnexpected;
}

ExchangeVerdict JudgeExchangeFrame(const DeviceFrame& f) {
  if (!Framed(f)) return ExchangeVerdict::kIgnore;
  uint8_t c = FrameCommand(f), s = FrameStatus(f);
  if (c == kCmdKeepAlive && s == 0) return ExchangeVerdict::kKeepAlive;
  if (c == kCmdPageResult && s == 1) return ExchangeVerdict::kPageDone;
  if (c == kCmdPageResult && s == 0) return ExchangeVerdict::kRefused;
  return ExchangeVerdict::kIgnore;
}

QueryVerdict JudgeQueryFrame(const DeviceFrame& f) {
  if (!Framed(f)) return QueryVerdict::kFailure;
  uint8_t c = FrameCommand(f), s = FrameStatus(f);
  if (c == kCmdMachineState && s == 1) return QueryVerdict::kReady;
  if (c == kCmdMachineState && s == 0) return QueryVerdict::kBusy;
  if (c == kCmdPageResult && s == 1) return QueryVerdict::kPageDone;
  if (c == kCmdPageResult && s == 0) return QueryVerdict::kRefused;
  if (c == kCmdKeepAlive && s == 0) return QueryVerdict::kKeepAlive;
  return QueryVerdict::kFailure;
}

void FrameReader::Append(const uint8_t* data, std::size_t size) {
  if (start_ > 0 && start_ == bytes_.size()) Clear();
  bytes_.insert(bytes_.end(), data, data + size);
}

std::optional<DeviceFrame> FrameReader::Next() {
  while (bytes_.size() - start_ >= 8) {
    const uint8_t* p = bytes_.data() + start_;
    if (p[0] == kFrameStart && p[7] == kFrameEnd) {
      DeviceFrame f;
      for (int i = 0; i < 8; ++i) f[i] = p[i];
      start_ += 8;
      return f;
    }
    ++start_;
  }
  // Keep only the bytes that may still begin a frame.
  while (start_ < bytes_.size() && bytes_[start_] != kFrameStart) ++start_;
  if (start_ > 0) {
    bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(start_));
    start_ = 0;
  }
  return std::nullopt;
}
