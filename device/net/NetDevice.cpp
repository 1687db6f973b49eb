// Listener threads, connection loops and the waits for the machine's frames. The loop and a
// sender never read the same socket at once: a sender first parks the loop (DeviceLease), and
// both use the connection's one frame buffer, so no byte is lost at the hand-over. Every wait
// can be ended through the connection's wake event.
#include "device/net/NetDevice.h"

#include <algorithm>
#include <thread>

#include "settings/AppGlobals.h"
#include "settings/ReportChannel.h"

std::atomic<int> g_deviceSocket1{kNoSocket}, g_deviceSocket2{kNoSocket};
std::atomic<int> g_deviceOnline1{0}, g_deviceOnline2{0};
SharedText g_deviceIp1{"0.0.0.0"}, g_deviceIp2{"0.0.0.0"};
std::atomic<uint64_t> g_deviceAddr{0};
// Cutting a page takes minutes at most, and a machine reads its buffer as it cuts; a quarter
// of an hour without a single byte taken means the machine is gone.
std::atomic<int> g_sendStallLimitMs{15 * 60 * 1000};
// Machines send keep-alives every few seconds; three minutes of silence after them is a machine
// that was switched off or unplugged without closing the connection.
std::atomic<int> g_deviceSilenceLimitMs{3 * 60 * 1000};
std::atomic<int> g_listenRetryPauseMs{1000};

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kFrameWaitMs = 3000;
constexpr std::size_t kReceiveSize = 512;

struct ListenerControl {
  std::atomic<bool> stop{false};
  std::atomic<bool> done{false};
  TcpWakeEvent wake;
};

struct PortState {
  std::mutex lock;
  std::shared_ptr<DeviceLink> link;
  std::shared_ptr<ListenerControl> control;
};
PortState g_ports[3];

// The listener threads, kept for the settings command that restarts them; Start and Stop are
// serialised by g_listenThreadsLock.
std::mutex g_listenThreadsLock;
std::thread g_listenThread1, g_listenThread2;
std::thread& ListenThread(int port) { return port == 1 ? g_listenThread1 : g_listenThread2; }

std::atomic<int>& SocketGlobal(int port) { return port == 1 ? g_deviceSocket1 : g_deviceSocket2; }
std::atomic<int>& OnlineGlobal(int port) { return port == 1 ? g_deviceOnline1 : g_deviceOnline2; }
SharedText& IpGlobal(int port) { return port == 1 ? g_deviceIp1 : g_deviceIp2; }

void MarkDead(DeviceLink& link) {
  std::lock_guard<std::mutex> lock(link.lock);
  link.dead = true;
  link.changed.notify_all();
}

bool StopRequested(DeviceLink& link) {
  std::lock_guard<std::mutex> lock(link.lock);
  return link.stopSender || link.closing;
}

bool SilentTooLong(const DeviceLink& link) {
  return link.sawKeepAlive &&
         Clock::now() - link.lastByte > std::chrono::milliseconds(g_deviceSilenceLimitMs.load());
}

// The next wait for data: the usual 3 seconds, ending early at the silence limit of a machine
// that has shown it sends keep-alives.
int WaitSlice(const DeviceLink& link) {
  if (!link.sawKeepAlive) return kFrameWaitMs;
  auto left = std::chrono::milliseconds(g_deviceSilenceLimitMs.load()) - (Clock::now() - link.lastByte);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(left).count() + 1;
  return static_cast<int>(std::clamp<long long>(ms, 1, kFrameWaitMs));
}

// Waits (on the control's wake event) for ms or until the listener is stopped.
void PauseUnlessStopped(ListenerControl& control, int ms) {
  if (control.stop) return;
  TcpWaitReadable(control.wake.fd(), nullptr, ms);
}

// A valid frame makes its sender the current machine; which port shows it depends only on the
// enabled ports, so with both enabled the machine that spoke last is shown on port 1.
void ShowCurrentMachine(const DeviceLink& link) {
  g_deviceAddr = (static_cast<uint64_t>(link.peerAddress) << 16) | link.peerPort;
  std::string dotted = TcpDottedAddress(link.peerAddress);
  if (g_netPort1Enabled) {
    g_deviceIp1.Set(dotted);
    g_deviceIp2.Set("0.0.0.0");
    g_deviceOnline1 = 1;
    g_deviceOnline2 = 0;
  } else if (g_netPort2Enabled) {
    g_deviceIp1.Set("0.0.0.0");
    g_deviceIp2.Set(dotted);
    g_deviceOnline1 = 0;
    g_deviceOnline2 = 1;
  } else {
    return;
  }
  ViewStatus(0, 1);
}

// A page result while results of pages sent without waiting are still owed belongs to those
// pages. Returns true when the frame was such a result.
bool TakeOwedResult(DeviceLink& link, const DeviceFrame& f) {
  if (FrameCommand(f) != kCmdPageResult || link.owedResults == 0) return false;
  --link.owedResults;
  if (FrameStatus(f) == 0) ViewStatus(6, 16);
  return true;
}

enum class Got { kData, kTimeout, kClosed, kStopped };

// Receives once into the connection's frame buffer, waiting at most timeoutMs.
Got ReadMore(DeviceLink& link, int timeoutMs) {
  auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (bool waiting = true; waiting;) {
    if (StopRequested(link)) return Got::kStopped;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    switch (TcpWaitReadable(link.socket, &link.wake, left < 0 ? 0 : static_cast<int>(left))) {
      case TcpWait::kTimeout:
        return Got::kTimeout;
      case TcpWait::kWoken:
        link.wake.Drain();  // a wake meant for no one (stops are looked at above): wait on
        continue;
      case TcpWait::kError:
        return Got::kClosed;
      case TcpWait::kReady:
        waiting = false;
    }
  }
  uint8_t buffer[kReceiveSize];
  long n = TcpRecv(link.socket, buffer, sizeof buffer);
  if (n <= 0) return Got::kClosed;
  link.frames.Append(buffer, static_cast<std::size_t>(n));
  link.lastByte = Clock::now();
  return Got::kData;
}

int ConnectionLoop(DeviceLink& link) {
  auto end = [&link] {
    MarkDead(link);
    return -1;
  };
  link.lastByte = Clock::now();
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(link.lock);
      for (;;) {
        if (link.closing || link.dead) {
          link.dead = true;
          link.changed.notify_all();
          return -1;
        }
        if (link.parkRequested) {
          link.parked = true;
          link.changed.notify_all();
          link.changed.wait(lock, [&] { return !link.parkRequested; });
          link.parked = false;
          link.lastByte = Clock::now();
          continue;
        }
        if (g_sending != 0) {
          // Another sender owns the machine; g_sending is a plain flag, so look again shortly.
          link.changed.wait_for(lock, std::chrono::milliseconds(20));
          link.lastByte = Clock::now();
          continue;
        }
        break;
      }
    }
    switch (TcpWaitReadable(link.socket, &link.wake, WaitSlice(link))) {
      case TcpWait::kWoken:
        link.wake.Drain();
        continue;
      case TcpWait::kTimeout:
        if (SilentTooLong(link)) return end();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        continue;
      case TcpWait::kError:
        return end();
      case TcpWait::kReady:
        break;
    }
    uint8_t buffer[kReceiveSize];
    long n = TcpRecv(link.socket, buffer, sizeof buffer);
    if (n <= 0) return end();
    link.lastByte = Clock::now();
    link.frames.Append(buffer, static_cast<std::size_t>(n));
    while (auto f = link.frames.Next()) {
      LoopVerdict v = JudgeLoopFrame(*f);
      if (v == LoopVerdict::kIgnore) continue;
      if (v == LoopVerdict::kKeepAlive) {
        link.sawKeepAlive = true;
        if (!AnswerKeepAlive(link)) return end();
      }
      TakeOwedResult(link, *f);
      ShowCurrentMachine(link);
    }
  }
}

void ServeConnection(int port, int socket, uint32_t address, uint16_t peerPort, ListenerControl& control) {
  auto link = std::make_shared<DeviceLink>();
  link->socket = socket;
  link->port = port;
  link->peerAddress = address;
  link->peerPort = peerPort;
  SocketGlobal(port) = socket;
  IpGlobal(port).Set(TcpDottedAddress(address));
  OnlineGlobal(port) = 0;
  {
    std::lock_guard<std::mutex> lock(g_ports[port].lock);
    g_ports[port].link = link;
    if (control.stop) link->closing = true;
  }
  OnlineGlobal(port) = 1;
  ViewStatus(0, 1);
  if (port == 1)
    DeviceConnectionLoop1(*link);
  else
    DeviceConnectionLoop2(*link);
  {
    std::lock_guard<std::mutex> lock(g_ports[port].lock);
    g_ports[port].link.reset();
  }
  // The loop ends only while no sender holds the connection, so closing here is safe; the
  // socket global is cleared first so nothing can pick up a number the system may reuse.
  SocketGlobal(port) = kNoSocket;
  link.reset();
  TcpClose(socket);
  OnlineGlobal(port) = 0;
  IpGlobal(port).Set("0.0.0.0");
  ViewStatus(0, 1);
}

int RunListener(int port, ListenerControl& control) {
  bool reported = false;
  auto fail = [&] {
    if (!reported) ViewStatus(6, 18);
    reported = true;
    PauseUnlessStopped(control, g_listenRetryPauseMs);
  };
  while (!control.stop) {
    int number = port == 1 ? g_netPort1.load() : g_netPort2.load();
    if (number < 1 || number > 65535) {
      fail();
      continue;
    }
    int listener = TcpListen(static_cast<uint16_t>(number), 20);
    if (listener == kNoSocket) {
      fail();
      continue;
    }
    reported = false;
    while (!control.stop) {
      TcpWait w = TcpWaitReadable(listener, &control.wake, -1);
      if (w == TcpWait::kWoken) {
        control.wake.Drain();
        continue;
      }
      uint32_t address = 0;
      uint16_t peerPort = 0;
      int socket = w == TcpWait::kReady ? TcpAccept(listener, &address, &peerPort) : kNoSocket;
      if (socket == kNoSocket) {
        fail();
        continue;
      }
      reported = false;
      ServeConnection(port, socket, address, peerPort, control);
    }
    TcpClose(listener);
  }
  return 0;
}

int ListenThreadBody(int port) {
  std::shared_ptr<ListenerControl> control;
  {
    std::lock_guard<std::mutex> lock(g_ports[port].lock);
    control = g_ports[port].control;
  }
  if (!control) return 0;
  int result = RunListener(port, *control);
  control->done = true;
  return result;
}

// Joins a worker from any thread; on the view's thread the reports the worker waits on are
// served meanwhile, so the two never wait on each other.
void JoinServingReports(std::thread& thread, const std::atomic<bool>& done) {
  while (!done) {
    ServeWaitingReports();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  thread.join();
}

void StopListenerLocked(int port) {
  std::thread& thread = ListenThread(port);
  if (!thread.joinable()) return;
  std::shared_ptr<ListenerControl> control;
  std::shared_ptr<DeviceLink> link;
  {
    std::lock_guard<std::mutex> lock(g_ports[port].lock);
    control = g_ports[port].control;
    link = g_ports[port].link;
    if (control) control->stop = true;
  }
  if (control) control->wake.Signal();
  if (link) {
    {
      std::lock_guard<std::mutex> lock(link->lock);
      link->closing = true;
      link->changed.notify_all();
    }
    link->wake.Signal();
  }
  if (control)
    JoinServingReports(thread, control->done);
  else
    thread.join();
}
}  // namespace

int DeviceListenThread1() { return ListenThreadBody(1); }
int DeviceListenThread2() { return ListenThreadBody(2); }

void StartDeviceListener(int port) {
  if (port != 1 && port != 2) return;
  std::lock_guard<std::mutex> guard(g_listenThreadsLock);
  StopListenerLocked(port);
  {
    std::lock_guard<std::mutex> lock(g_ports[port].lock);
    g_ports[port].control = std::make_shared<ListenerControl>();
  }
  ListenThread(port) = std::thread(port == 1 ? DeviceListenThread1 : DeviceListenThread2);
}

void StopDeviceListener(int port) {
  if (port != 1 && port != 2) return;
  std::lock_guard<std::mutex> guard(g_listenThreadsLock);
  StopListenerLocked(port);
}

void StopDeviceListeners() {
  StopDeviceListener(1);
  StopDeviceListener(2);
}

void StopDeviceSending() {
  for (int port = 1; port <= 2; ++port) {
    std::shared_ptr<DeviceLink> link;
    {
      std::lock_guard<std::mutex> lock(g_ports[port].lock);
      link = g_ports[port].link;
    }
    if (!link) continue;
    {
      std::lock_guard<std::mutex> lock(link->lock);
      if (!link->leased) continue;
      link->stopSender = true;
    }
    link->wake.Signal();
  }
}

DeviceLease::DeviceLease(int port) {
  if (port != 1 && port != 2) return;
  std::shared_ptr<DeviceLink> link;
  {
    std::lock_guard<std::mutex> lock(g_ports[port].lock);
    link = g_ports[port].link;
  }
  if (!link) return;
  std::unique_lock<std::mutex> lock(link->lock);
  if (link->dead || link->closing || link->leased || link->parkRequested) return;
  link->parkRequested = true;
  link->changed.notify_all();
  link->wake.Signal();
  // The loop may be inside a report to the view; on the view's thread that report is served
  // here, so taking a connection never waits on itself.
  while (!link->parked && !link->dead) {
    link->changed.wait_for(lock, std::chrono::milliseconds(5));
    lock.unlock();
    ServeWaitingReports();
    lock.lock();
  }
  if (!link->parked) {
    link->parkRequested = false;
    return;
  }
  link->leased = true;
  link->stopSender = false;
  link->wake.Drain();  // the park request's wake is spent; the sender's waits start clean
  link_ = std::move(link);
}

DeviceLease::~DeviceLease() {
  if (!link_) return;
  std::lock_guard<std::mutex> lock(link_->lock);
  link_->leased = false;
  link_->stopSender = false;
  link_->parkRequested = false;
  link_->changed.notify_all();
}

int DeviceConnectionLoop1(DeviceLink& link) { return ConnectionLoop(link); }
int DeviceConnectionLoop2(DeviceLink& link) { return ConnectionLoop(link); }

bool AnswerKeepAlive(DeviceLink& link) {
  return TcpSendAll(link.socket, kKeepAliveAnswer.data(), kKeepAliveAnswer.size(),
                    g_sendStallLimitMs) == TcpSend::kSent;
}

bool DrainBeforeJob(DeviceLink& link) {
  uint8_t buffer[kReceiveSize];
  for (;;) {
    long n = TcpRecvWaiting(link.socket, buffer, sizeof buffer);
    if (n < 0) {
      MarkDead(link);
      return false;
    }
    if (n == 0) break;
    link.frames.Append(buffer, static_cast<std::size_t>(n));
    link.lastByte = Clock::now();
  }
  while (auto f = link.frames.Next()) {
    WaitVerdict v = JudgeWaitFrame(*f);
    if (v == WaitVerdict::kKeepAlive) {
      link.sawKeepAlive = true;
      AnswerKeepAlive(link);
    }
    // Results that arrived before the job's first page belong to earlier jobs.
    TakeOwedResult(link, *f);
  }
  return true;
}

int WaitDeviceFrame(DeviceLink& link) {
  // Looks at the whole frames already received; true with the result when one decides.
  auto decide = [&link](int* result) {
    while (auto f = link.frames.Next()) {
      switch (JudgeWaitFrame(*f)) {
        case WaitVerdict::kKeepWaiting:
          break;
        case WaitVerdict::kKeepAlive:
          link.sawKeepAlive = true;
          AnswerKeepAlive(link);
          break;
        case WaitVerdict::kPageDone:
          if (TakeOwedResult(link, *f)) break;
          g_printState = kPrintWaiting;
          ViewStatus(0, 1);
          *result = 1;
          return true;
        case WaitVerdict::kRefused:
          if (TakeOwedResult(link, *f)) break;
          g_printState = kPrintIdle;
          ViewStatus(0, 1);
          *result = -100;
          return true;
        case WaitVerdict::kUnexpected:
          *result = -1;
          return true;
      }
    }
    return false;
  };
  for (;;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    int result = 0;
    if (decide(&result)) return result;
    switch (ReadMore(link, WaitSlice(link))) {
      case Got::kData:
        if (decide(&result)) return result;
        break;
      case Got::kTimeout:
        if (SilentTooLong(link)) {
          ViewStatus(6, 20);
          MarkDead(link);
          return 0;
        }
        break;
      case Got::kStopped:
        return 0;
      case Got::kClosed:
        ViewStatus(6, 18);
        MarkDead(link);
        return 0;
    }
  }
}

int DeviceSocketExchange(DeviceLink& link) {
  for (;;) {
    while (auto f = link.frames.Next()) {
      switch (JudgeExchangeFrame(*f)) {
        case ExchangeVerdict::kKeepAlive:
          link.sawKeepAlive = true;
          if (!AnswerKeepAlive(link)) return -1;
          break;
        // The job's last page was sent without a wait: this result is the one it owes.
        case ExchangeVerdict::kPageDone:
          if (link.owedResults > 0) --link.owedResults;
          return 101;
        case ExchangeVerdict::kRefused:
          if (link.owedResults > 0) --link.owedResults;
          return 100;
        case ExchangeVerdict::kIgnore:
          break;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Got got = ReadMore(link, WaitSlice(link));
    if (got == Got::kClosed) {
      MarkDead(link);
      return -1;
    }
    if (got == Got::kStopped) return -1;
    if (got == Got::kTimeout) {
      if (SilentTooLong(link)) {
        MarkDead(link);
        return -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
  }
}

int QueryDeviceState(DeviceLink& link) {
  auto sendQuery = [&link] {
    if (TcpSendAll(link.socket, kStateQueryFrame.data(), kStateQueryFrame.size(), g_sendStallLimitMs,
                   &link.wake) == TcpSend::kSent)
      return true;
    ViewStatus(6, 19);
    return false;
  };
  if (!sendQuery()) return 0;
  for (;;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Got got = link.frames.Buffered() >= 8 ? Got::kData : ReadMore(link, WaitSlice(link));
    if (got == Got::kStopped) return 0;
    if (got == Got::kClosed) {
      ViewStatus(6, 18);
      MarkDead(link);
      return 0;
    }
    if (got == Got::kTimeout) {
      if (SilentTooLong(link)) {
        ViewStatus(6, 20);
        MarkDead(link);
        return 0;
      }
      continue;
    }
    while (auto f = link.frames.Next()) {
      switch (JudgeQueryFrame(*f)) {
        case QueryVerdict::kReady:
          g_printState = kPrintFilePrinting;
          ViewStatus(0, 1);
          return 1;
        case QueryVerdict::kBusy:
          ViewStatus(0, 1);
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
          if (!sendQuery()) return 0;
          break;
        case QueryVerdict::kPageDone:
          g_printState = kPrintWaiting;
          ViewStatus(0, 1);
          return 1;
        case QueryVerdict::kRefused:
          g_printState = kPrintIdle;
          ViewStatus(0, 1);
          return -100;
        case QueryVerdict::kKeepAlive:
          link.sawKeepAlive = true;
          AnswerKeepAlive(link);
          break;
        case QueryVerdict::kFailure:
          return 0;
      }
    }
  }
}
