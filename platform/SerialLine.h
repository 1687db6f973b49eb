// One serial line on POSIX termios: opened exclusively and raw (8 data bits, no parity, 2 stop
// bits, no flow control, no translation), because the machine's replies and the job are binary.
// Every call is non-blocking underneath and waits only through poll() with a time-out.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>

class SerialLine {
 public:
  using Clock = std::chrono::steady_clock;

  SerialLine() = default;
  ~SerialLine() { Close(); }
  SerialLine(const SerialLine&) = delete;
  SerialLine& operator=(const SerialLine&) = delete;

  // Opens the device for reading and writing without making it the controlling terminal, takes
  // it exclusively (TIOCEXCL and an flock lock), sets the raw 8N2 line at the baud rate and
  // purges both queues. False with a reason when the device is missing, busy, not a terminal or
  // the rate cannot be set. Opening an open line changes nothing and returns true.
  bool Open(const std::string& device, int baud, std::string* error = nullptr);
  bool IsOpen() const { return fd_ >= 0; }
  int Baud() const { return baud_; }
  // Gives the exclusive mode and the lock back and closes. False when close() failed.
  bool Close();

  // Writes all bytes; waits for room at most timeoutMs without progress. False on any failure.
  bool Write(const void* bytes, std::size_t count, int timeoutMs);
  // Reads what is waiting, at most count bytes, without waiting. -1 when the line failed
  // (hung up, unplugged), else the count read (0 when nothing waits).
  long Read(void* buffer, std::size_t count);
  // Bytes in the input queue; -1 when the line failed.
  long BytesWaiting();
  // Waits up to timeoutMs for input: 1 input waits, 0 time-out, -1 the line failed.
  int WaitReadable(int timeoutMs);
  // Sleeps timeoutMs, or less when the line fails (hang-up): false then.
  bool SleepWatching(int timeoutMs);
  // Waits until the output queue has gone out on the wire (tcdrain). False on failure.
  bool Drain();
  // Drops what waits in the input and/or output queue.
  bool Purge(bool input, bool output);

  // From now on every wait of this line (for room, input, the drain, a sleep) looks at *stop
  // at least every 20 ms and fails at once when it is true, so another thread can end a job
  // that waits on a silent machine. Null: waits run their full time.
  void WatchStop(const std::atomic<bool>* stop) { stop_ = stop; }
  bool StopRequested() const { return stop_ && stop_->load(); }

  // The earliest moment at which every byte written so far can have left the line at its baud
  // rate (start bit, 8 data bits, 2 stop bits). A pseudo-terminal, or a driver that buffers,
  // returns from write() and tcdrain() long before that.
  Clock::time_point LineFreeAt() const { return lineFreeAt_; }
  // The wire time of count bytes at this line's rate.
  Clock::duration LineTime(std::size_t count) const;

 private:
  int fd_ = -1;
  int baud_ = 0;
  Clock::time_point lineFreeAt_{};
  const std::atomic<bool>* stop_ = nullptr;
};

// Sets an exact baud rate that termios has no constant for (14400, for one). Lives in its own
// file because the kernel's termios2 header cannot share a file with <termios.h>.
bool SetSerialLineCustomBaud(int fd, int baud);
