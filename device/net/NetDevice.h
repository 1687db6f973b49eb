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

#include "app/NetFrame.h"
#include "platform/TcpSocket.h"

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
