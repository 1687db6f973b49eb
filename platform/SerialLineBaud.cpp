// Exact baud rates through Linux's termios2 (BOTHER), for rates such as 14400 that have no B
// constant. Kept apart from SerialLine.cpp: <asm/termbits.h> and <termios.h> define the same
// names and cannot meet in one file.
#include "platform/SerialLine.h"

#if defined(__linux__)
#include <asm/termbits.h>
#include <sys/ioctl.h>

bool SetSerialLineCustomBaud(int fd, int baud) {
  if (baud <= 0) return false;
  struct termios2 tio {};
  if (ioctl(fd, TCGETS2, &tio) != 0) return false;
  tio.c_cflag &= ~static_cast<tcflag_t>(CBAUD | (CBAUD << IBSHIFT));
  tio.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
  tio.c_ispeed = static_cast<speed_t>(baud);
  tio.c_ospeed = static_cast<speed_t>(baud);
  if (ioctl(fd, TCSETS2, &tio) != 0) return false;
  // A driver may round the rate to what its clock divides to; more than 2% off garbles bytes.
  struct termios2 check {};
  if (ioctl(fd, TCGETS2, &check) != 0) return false;
  const long got = static_cast<long>(check.c_ospeed);
  const long diff = got > baud ? got - baud : baud - got;
  return diff * 50 <= baud;
}
#else
// Elsewhere only the rates with a B constant are offered; the caller refuses the others
// rather than sending at a rate the machine does not expect.
bool SetSerialLineCustomBaud(int, int) { return false; }
#endif
