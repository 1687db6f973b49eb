// A small POSIX TCP layer for the device transport: listen on all addresses, accept, wait with
// time-outs (and a wake event, so a waiting thread can be stopped), receive, send whole, close.
// Sockets are plain descriptors; -1 means "no socket". Sends never raise SIGPIPE.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr int kNoSocket = -1;

// Opens a TCP socket bound to all IPv4 addresses on the port and listens with the backlog.
// Port 0 takes a free port (tests). Returns the socket or kNoSocket; *error gets errno.
int TcpListen(uint16_t port, int backlog, int* error = nullptr);
// The local port a socket is bound to, or 0.
uint16_t TcpLocalPort(int socket);
// Accepts one connection. *peerAddress gets the IPv4 address (host order), *peerPort the port.
int TcpAccept(int listenSocket, uint32_t* peerAddress, uint16_t* peerPort, int* error = nullptr);
// Connects to host (dotted IPv4) and port. Returns the socket or kNoSocket.
int TcpConnect(const std::string& host, uint16_t port);
void TcpClose(int socket);
// Dotted text of an IPv4 address given in host order.
std::string TcpDottedAddress(uint32_t address);

// A wake event other threads signal to end a wait early (a self-pipe).
class TcpWakeEvent {
 public:
  TcpWakeEvent();
  ~TcpWakeEvent();
  TcpWakeEvent(const TcpWakeEvent&) = delete;
  TcpWakeEvent& operator=(const TcpWakeEvent&) = delete;
  void Signal();
  void Drain();
  int fd() const { return read_; }

 private:
  int read_ = kNoSocket, write_ = kNoSocket;
};

enum class TcpWait { kReady, kTimeout, kWoken, kError };
// Waits until the socket is readable, the wake event is signalled (wake may be null) or the time
// runs out (timeoutMs < 0: no limit).
TcpWait TcpWaitReadable(int socket, const TcpWakeEvent* wake, int timeoutMs);

// Receives up to size bytes. Returns the count, 0 when the peer closed, -1 on failure.
long TcpRecv(int socket, void* buffer, std::size_t size);
// Receives what is waiting without blocking. Returns the count, 0 when nothing waits,
// -1 on failure or when the peer closed.
long TcpRecvWaiting(int socket, void* buffer, std::size_t size);

enum class TcpSend { kSent, kFailed, kStalled, kWoken };
// Sends all bytes; short sends continue. Fails with kStalled only when no byte goes out for
// stallLimitMs; a peer that reads slowly is fine. kWoken when the wake event is signalled.
// *sent (optional) gets the bytes that went out.
TcpSend TcpSendAll(int socket, const void* data, std::size_t size, int stallLimitMs,
                   const TcpWakeEvent* wake = nullptr, std::size_t* sent = nullptr);
