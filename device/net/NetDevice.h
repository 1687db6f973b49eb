// The network ports where cutting machines connect: one listener thread per enabled port, one
// machine served per port, the per-connection loop that answers keep-alives, and the hand-over
// of a connection to a sender, which parks the loop first so no frame meant for the sender is
// read by it. Each connection keeps one frame buffer shared by its loop and the senders.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "device/net/NetFrame.h"
#include "platform/TcpSocket.h"

// ---- program-wide values of the network devices (defined in NetDevice.cpp) ----
// The port enables and numbers are the settings values g_netPort1Enabled ... g_netPort2 above;
// each listener reads them when it starts listening.
// Socket of the machine connected on each port; -1 when none (descriptor 0 is a valid socket).
extern std::atomic<int> g_deviceSocket1, g_deviceSocket2;
// 1 while the machine shown for that port is connected and current.
extern std::atomic<int> g_deviceOnline1, g_deviceOnline2;
// A text that worker threads write and the view reads, guarded by its own lock.
class SharedText {
 public:
  explicit SharedText(std::string text) : text_(std::move(text)) {}
  std::string Get() const {
    std::lock_guard<std::mutex> lock(lock_);
    return text_;
  }
  void Set(std::string text) {
    std::lock_guard<std::mutex> lock(lock_);
    text_ = std::move(text);
  }

 private:
  mutable std::mutex lock_;
  std::string text_;
};
// Dotted address of the machine shown for each port; "0.0.0.0" when none.
extern SharedText g_deviceIp1, g_deviceIp2;
// IPv4 address (high 32 bits) and port of the machine that sent the last valid frame.
extern std::atomic<uint64_t> g_deviceAddr;
// A send that makes no progress for this long fails; a machine that reads slowly while it cuts
// is never cut off.
extern std::atomic<int> g_sendStallLimitMs;
// A machine that has sent keep-alives and then stays silent for this long is taken as gone.
extern std::atomic<int> g_deviceSilenceLimitMs;
// Pause before a failed socket, bind, listen or accept is tried again.
extern std::atomic<int> g_listenRetryPauseMs;

// One accepted machine connection. Closed by its listener once the loop has ended and no
// sender holds it; a connection that ended is never used again.
struct DeviceLink {
  int socket = kNoSocket;
  int port = 0;  // 1 or 2
  uint32_t peerAddress = 0;
  uint16_t peerPort = 0;
  TcpWakeEvent wake;  // ends the loop's or the sender's wait

  std::mutex lock;
  std::condition_variable changed;
  bool parkRequested = false;  // a sender wants the connection
  bool parked = false;         // the loop has let go of it
  bool leased = false;         // a sender holds it
  bool stopSender = false;     // the sender holding it is to stop
  bool closing = false;        // the listener is stopping
  std::atomic<bool> dead{false};  // the connection has ended

  // Touched only by whoever owns the connection at the moment: the loop, or the sender that
  // holds the lease.
  FrameReader frames;
  int owedResults = 0;  // results of pages sent without waiting (the last page in normal mode)
  bool sawKeepAlive = false;
  std::chrono::steady_clock::time_point lastByte = std::chrono::steady_clock::now();
};

// A sender's hold on a port's connection: parks the port's connection loop (without waiting out
// its 3-second wait) and gives it back on destruction.
class DeviceLease {
 public:
  explicit DeviceLease(int port);
  ~DeviceLease();
  DeviceLease(const DeviceLease&) = delete;
  DeviceLease& operator=(const DeviceLease&) = delete;
  // Null when no live machine is connected on the port, or another sender holds it.
  DeviceLink* link() const { return link_.get(); }

 private:
  std::shared_ptr<DeviceLink> link_;
};

// Thread bodies of the two listeners; they return 0 when stopped.
int DeviceListenThread1();
int DeviceListenThread2();
// Starts the listener thread of port 1 or 2 (a running one is stopped first).
void StartDeviceListener(int port);
// Stops the listener of the port: a sender holding its connection stops too. Safe on the
// view's thread: reports a worker waits on are served meanwhile.
void StopDeviceListener(int port);
void StopDeviceListeners();
// Stops the sender that holds a port's connection; it returns failure at once.
void StopDeviceSending();

// The per-connection loops run by the listeners; they return -1 when the connection ends.
int DeviceConnectionLoop1(DeviceLink& link);
int DeviceConnectionLoop2(DeviceLink& link);

// Waits for the result of a page just sent: 1 done, -100 refused, -1 unexpected frame,
// 0 connection error (or stopped).
int WaitDeviceFrame(DeviceLink& link);
// Waits for the result after a whole job: 101 done, 100 refused, -1 connection error.
int DeviceSocketExchange(DeviceLink& link);
// Asks the machine's state: 1 ready or page done, -100 refused, 0 failure.
int QueryDeviceState(DeviceLink& link);

// Shared by the waits and the sender: answers a keep-alive; false when the link failed.
bool AnswerKeepAlive(DeviceLink& link);
// Handles what has already arrived before a job's first page: keep-alives are answered, page
// results of earlier jobs are dropped. False when the connection has ended.
bool DrainBeforeJob(DeviceLink& link);
