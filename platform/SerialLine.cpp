// The serial line on POSIX: termios for the line settings, poll() for every wait, flock() and
// TIOCEXCL so that two of our programs never share a port. The descriptor stays non-blocking
// for its whole life, so no call can hang on a line that has gone away.
#include "platform/SerialLine.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

void SetError(std::string* error, const std::string& what) {
  if (error) *error = what;
}

std::string Reason(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// The B constant of a rate, or B0 when termios has none.
speed_t SpeedConstant(int baud) {
  switch (baud) {
    case 1200:
      return B1200;
    case 2400:
      return B2400;
    case 4800:
      return B4800;
    case 9600:
      return B9600;
    case 19200:
      return B19200;
    case 38400:
      return B38400;
    case 57600:
      return B57600;
    case 115200:
      return B115200;
    case 230400:
      return B230400;
#ifdef B460800
    case 460800:
      return B460800;
#endif
#ifdef B921600
    case 921600:
      return B921600;
#endif
    default:
      return B0;
  }
}

// A wait that looks at the stop flag is cut into steps of this length.
constexpr int kStopStepMs = 20;

int PollFor(int fd, short events, int timeoutMs, const std::atomic<bool>* stop = nullptr) {
  pollfd p{fd, events, 0};
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (stop && stop->load()) return -1;
    int step = timeoutMs;
    if (stop) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(
                            until - std::chrono::steady_clock::now()).count();
      step = static_cast<int>(std::clamp<long long>(left, 0, kStopStepMs));
    }
    const int n = poll(&p, 1, step);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) {
      if (stop && std::chrono::steady_clock::now() < until) continue;
      return 0;
    }
    // A hung-up or unplugged line reports POLLHUP/POLLERR; data that is still queued in front
    // of a hang-up is not worth anything to a job that can no longer be answered.
    if (p.revents & (POLLERR | POLLHUP | POLLNVAL)) return -1;
    return (p.revents & events) ? 1 : 0;
  }
}

}  // namespace

bool SerialLine::Open(const std::string& device, int baud, std::string* error) {
  if (fd_ >= 0) return true;
  if (device.empty()) {
    SetError(error, "no device");
    return false;
  }
  const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    SetError(error, Reason(device.c_str()));
    return false;
  }
  auto fail = [&](const std::string& why) {
    ioctl(fd, TIOCNXCL);
    ::close(fd);
    SetError(error, why);
    return false;
  };
  if (!isatty(fd)) {
    ::close(fd);
    SetError(error, device + ": not a serial device");
    return false;
  }
  // The lock keeps out our own programs even when run as root, which TIOCEXCL does not stop.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    SetError(error, device + ": in use by another program");
    return false;
  }
  if (ioctl(fd, TIOCEXCL) != 0) return fail(Reason("TIOCEXCL"));

  termios tio{};
  if (tcgetattr(fd, &tio) != 0) return fail(Reason("tcgetattr"));
  // Raw: no echo, no line editing, no CR/LF translation, no XON/XOFF, no output processing.
  tio.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                        IXON | IXOFF | IXANY | INPCK);
  tio.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  tio.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  // 8 data bits, no parity, 2 stop bits, receiver on, modem lines ignored, no RTS/CTS.
  tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CRTSCTS | HUPCL);
  tio.c_cflag |= CS8 | CSTOPB | CREAD | CLOCAL;
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  const speed_t speed = SpeedConstant(baud);
  if (speed != B0) {
    cfsetispeed(&tio, speed);
    cfsetospeed(&tio, speed);
  }
  if (tcsetattr(fd, TCSANOW, &tio) != 0) return fail(Reason("tcsetattr"));
  if (speed == B0 && !SetSerialLineCustomBaud(fd, baud))
    return fail(device + ": the baud rate " + std::to_string(baud) + " cannot be set");
  // tcsetattr succeeds when any one setting took; check the ones the wire depends on.
  termios check{};
  if (tcgetattr(fd, &check) != 0) return fail(Reason("tcgetattr"));
  if ((check.c_cflag & (CSIZE | CSTOPB | PARENB)) != (CS8 | CSTOPB))
    return fail(device + ": the line cannot be set to 8 data bits, 2 stop bits");
  tcflush(fd, TCIOFLUSH);

  fd_ = fd;
  baud_ = baud;
  lineFreeAt_ = Clock::now();
  return true;
}

bool SerialLine::Close() {
  if (fd_ < 0) return true;
  // Exclusive mode belongs to the terminal, not to the descriptor: give it back, or the next
  // open of the same port by an ordinary user fails.
  ioctl(fd_, TIOCNXCL);
  const int rc = ::close(fd_);
  fd_ = -1;
  return rc == 0 || errno == EINTR;
}

SerialLine::Clock::duration SerialLine::LineTime(std::size_t count) const {
  if (baud_ <= 0) return Clock::duration::zero();
  const long double seconds = static_cast<long double>(count) * 11.0L / baud_;
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<long double>(seconds));
}

bool SerialLine::Write(const void* bytes, std::size_t count, int timeoutMs) {
  if (fd_ < 0) return false;
  const auto* p = static_cast<const unsigned char*>(bytes);
  std::size_t left = count;
  while (left > 0) {
    const ssize_t n = ::write(fd_, p, left);
    if (n > 0) {
      const auto now = Clock::now();
      if (lineFreeAt_ < now) lineFreeAt_ = now;
      lineFreeAt_ += LineTime(static_cast<std::size_t>(n));
      p += n;
      left -= static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
    // The output queue is full: wait for room, but not for ever.
    if (PollFor(fd_, POLLOUT, timeoutMs, stop_) != 1) return false;
  }
  return true;
}

long SerialLine::Read(void* buffer, std::size_t count) {
  if (fd_ < 0) return -1;
  if (count == 0) return 0;
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, count);
    if (n > 0) return n;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return 0;
    // 0 on a non-blocking raw line with VMIN 0 can mean "nothing yet" or a hang-up; poll tells.
    if (n == 0) return PollFor(fd_, POLLIN, 0) < 0 ? -1 : 0;
    return -1;
  }
}

long SerialLine::BytesWaiting() {
  if (fd_ < 0) return -1;
  if (PollFor(fd_, POLLIN, 0) < 0) return -1;
  int waiting = 0;
  if (ioctl(fd_, FIONREAD, &waiting) != 0) return -1;
  return waiting;
}

int SerialLine::WaitReadable(int timeoutMs) {
  if (fd_ < 0) return -1;
  return PollFor(fd_, POLLIN, timeoutMs < 0 ? 0 : timeoutMs, stop_);
}

bool SerialLine::SleepWatching(int timeoutMs) {
  if (fd_ < 0) return false;
  // No events asked for: poll() returns only for a hang-up, an error or the time-out.
  const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    if (left <= 0) return true;
    if (PollFor(fd_, 0, static_cast<int>(left), stop_) < 0) return false;
  }
}

bool SerialLine::Drain() {
  if (fd_ < 0) return false;
  // tcdrain() cannot be interrupted: with a stop flag, wait until the driver's queue is empty
  // first, so only the last few bytes are left to it.
  while (stop_) {
    int queued = 0;
    if (ioctl(fd_, TIOCOUTQ, &queued) != 0 || queued <= 0) break;
    if (PollFor(fd_, 0, kStopStepMs / 2, stop_) < 0) return false;
  }
  if (StopRequested()) return false;
  for (;;) {
    if (tcdrain(fd_) == 0) return true;
    if (errno != EINTR) return false;
  }
}

bool SerialLine::Purge(bool input, bool output) {
  if (fd_ < 0) return false;
  if (!input && !output) return true;
  return tcflush(fd_, input && output ? TCIOFLUSH : (input ? TCIFLUSH : TCOFLUSH)) == 0;
}
