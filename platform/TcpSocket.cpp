// POSIX sockets behind the device transport's small TCP interface. Every send uses
// MSG_NOSIGNAL, every descriptor is close-on-exec, and waits use poll so that a wake event can
// end them.
#include "platform/TcpSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace {
void SetError(int* error) {
  if (error) *error = errno;
}
}  // namespace

int TcpListen(uint16_t port, int backlog, int* error) {
  int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0) {
    SetError(error);
    return kNoSocket;
  }
  int on = 1;
  ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_ANY);
  addr.sin_port = htons(port);
  if (::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(s, backlog) != 0) {
    SetError(error);
    ::close(s);
    return kNoSocket;
  }
  return s;
}

uint16_t TcpLocalPort(int socket) {
  sockaddr_in addr{};
  socklen_t len = sizeof addr;
  if (::getsockname(socket, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return 0;
  return ntohs(addr.sin_port);
}

int TcpAccept(int listenSocket, uint32_t* peerAddress, uint16_t* peerPort, int* error) {
  sockaddr_in addr{};
  socklen_t len = sizeof addr;
  int s;
  do {
    s = ::accept4(listenSocket, reinterpret_cast<sockaddr*>(&addr), &len, SOCK_CLOEXEC);
  } while (s < 0 && errno == EINTR);
  if (s < 0) {
    SetError(error);
    return kNoSocket;
  }
  int on = 1;
  ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  if (peerAddress) *peerAddress = ntohl(addr.sin_addr.s_addr);
  if (peerPort) *peerPort = ntohs(addr.sin_port);
  return s;
}

int TcpConnect(const std::string& host, uint16_t port) {
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  if (::inet_pton(AF_INET, host.c_str(), &addr.sin_addr) != 1) return kNoSocket;
  int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0) return kNoSocket;
  if (::connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(s);
    return kNoSocket;
  }
  int on = 1;
  ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  return s;
}

void TcpClose(int socket) {
  if (socket >= 0) ::close(socket);
}

std::string TcpDottedAddress(uint32_t address) {
  in_addr a{};
  a.s_addr = htonl(address);
  char text[INET_ADDRSTRLEN] = {};
  if (!::inet_ntop(AF_INET, &a, text, sizeof text)) return std::string();
  return text;
}

TcpWakeEvent::TcpWakeEvent() {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
    read_ = fds[0];
    write_ = fds[1];
  }
}

TcpWakeEvent::~TcpWakeEvent() {
  TcpClose(read_);
  TcpClose(write_);
}

void TcpWakeEvent::Signal() {
  char one = 1;
  // A full pipe already wakes every waiter, so a failed write loses nothing.
  [[maybe_unused]] auto n = ::write(write_, &one, 1);
}

void TcpWakeEvent::Drain() {
  char sink[64];
  while (::read(read_, sink, sizeof sink) > 0) {
  }
}

TcpWait TcpWaitReadable(int socket, const TcpWakeEvent* wake, int timeoutMs) {
  pollfd fds[2] = {{socket, POLLIN, 0}, {wake ? wake->fd() : -1, POLLIN, 0}};
  int n;
  do {
    n = ::poll(fds, wake ? 2 : 1, timeoutMs);
  } while (n < 0 && errno == EINTR);
  if (n < 0) return TcpWait::kError;
  if (n == 0) return TcpWait::kTimeout;
  if (wake && (fds[1].revents & POLLIN)) return TcpWait::kWoken;
  if (fds[0].revents & POLLNVAL) return TcpWait::kError;
  return TcpWait::kReady;  // POLLIN, POLLHUP or POLLERR: the receive tells which
}

long TcpRecv(int socket, void* buffer, std::size_t size) {
  ssize_t n;
  do {
    n = ::recv(socket, buffer, size, 0);
  } while (n < 0 && errno == EINTR);
  return n < 0 ? -1 : static_cast<long>(n);
}

long TcpRecvWaiting(int socket, void* buffer, std::size_t size) {
  ssize_t n;
  do {
    n = ::recv(socket, buffer, size, MSG_DONTWAIT);
  } while (n < 0 && errno == EINTR);
  if (n < 0) return (errno == EAGAIN || errno == EWOULDBLOCK) ? 0 : -1;
  if (n == 0) return -1;
  return static_cast<long>(n);
}

TcpSend TcpSendAll(int socket, const void* data, std::size_t size, int stallLimitMs,
                   const TcpWakeEvent* wake, std::size_t* sent) {
  using Clock = std::chrono::steady_clock;
  const char* begin = static_cast<const char*>(data);
  const char* p = begin;
  struct Count {
    std::size_t* out;
    const char *&p, *begin;
    ~Count() {
      if (out) *out = static_cast<std::size_t>(p - begin);
    }
  } count{sent, p, begin};
  auto lastProgress = Clock::now();
  while (size > 0) {
    ssize_t n = ::send(socket, p, size, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      p += n;
      size -= static_cast<std::size_t>(n);
      lastProgress = Clock::now();
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return TcpSend::kFailed;
    auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lastProgress);
    long left = stallLimitMs - static_cast<long>(waited.count());
    if (left <= 0) return TcpSend::kStalled;
    pollfd fds[2] = {{socket, POLLOUT, 0}, {wake ? wake->fd() : -1, POLLIN, 0}};
    int r = ::poll(fds, wake ? 2 : 1, static_cast<int>(left));
    if (r < 0 && errno != EINTR) return TcpSend::kFailed;
    if (r > 0 && wake && (fds[1].revents & POLLIN)) return TcpSend::kWoken;
    if (r > 0 && (fds[0].revents & (POLLERR | POLLNVAL))) return TcpSend::kFailed;
  }
  return TcpSend::kSent;
}
