// What the benchmarks' simulated machines share: they connect to the program's listener as a
// cutting machine does, say they are alive, and answer a finished page with "done".
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

#include "platform/TcpSocket.h"

inline constexpr uint8_t kMachineDone[8] = {0xA5, 0x01, 0x04, 0, 0, 0, 0x01, 0xB2};

// Connects to the listener on port (retrying until it listens or stop is set) and sends the
// keep-alive frame; kNoSocket when stopped first.
inline int ConnectAsMachine(int port, const std::atomic<bool>& stop) {
  static constexpr uint8_t kKeepAlive[8] = {0xA5, 0x09, 0x04, 0, 0, 0, 0, 0xB2};
  int s = kNoSocket;
  while (!stop && (s = TcpConnect("127.0.0.1", static_cast<uint16_t>(port))) == kNoSocket)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  if (s != kNoSocket) TcpSendAll(s, kKeepAlive, 8, 1000);
  return s;
}
