// The fixture of the network tests: a recording sink, a temp program folder, port 1 enabled
// on a free loopback port, and the listeners stopped afterwards.
#pragma once

#include <gtest/gtest.h>

#include "tests/device/NetTestSupport.h"
#include "tests/support/TempFolder.h"

class NetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = SetReportSink(&sink);
    g_currentDir = temp.path();
    g_listenRetryPauseMs = 100;
    port1 = FreePort();
    g_netPort1 = port1;
    g_netPort1Enabled = 1;
    g_netPort2Enabled = 0;
    g_language = 0;
  }
  void TearDown() override {
    StopDeviceListeners();
    SetReportSink(previous_);
  }
  static bool Online1() {
    return WaitUntil([] { return g_deviceOnline1 == 1 && g_deviceSocket1 != kNoSocket; });
  }
  // A raw machine; the listener thread may still be on its way to listening.
  static int Connect(int port) {
    int s = kNoSocket;
    WaitUntil([&] { return (s = TcpConnect("127.0.0.1", static_cast<uint16_t>(port))) != kNoSocket; }, 3000);
    return s;
  }
  static bool SendBytes(int s, std::initializer_list<uint8_t> bytes) {
    std::vector<uint8_t> v(bytes);
    return TcpSendAll(s, v.data(), v.size(), 1000) == TcpSend::kSent;
  }
  // Reads exactly n bytes or fails after ms.
  static std::string ReadBytes(int s, std::size_t n, int ms = 3000) {
    std::string got;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (got.size() < n && std::chrono::steady_clock::now() < end) {
      if (TcpWaitReadable(s, nullptr, 50) != TcpWait::kReady) continue;
      char buffer[65536];
      long r = TcpRecv(s, buffer, std::min(sizeof buffer, n - got.size()));
      if (r <= 0) break;
      got.append(buffer, static_cast<std::size_t>(r));
    }
    return got;
  }
  std::string WriteJob(const std::string& text) {
    temp.Write("temp.plt", text);
    return temp.File("temp.plt");
  }

  RecordingSink sink;
  TempFolder temp;
  int port1 = 0;

 private:
  ReportSink* previous_ = nullptr;
};

inline const std::string kKeepAliveAnswerText("\xA5\x09\x04\x00\x00\x00\x01\xB2", 8);
