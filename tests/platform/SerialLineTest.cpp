// The serial line: raw 8N2 settings and baud rates on a pseudo-terminal, exclusive opening and
// hang-up detection.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <ctime>
#include <string>

#include "platform/SerialLine.h"
#include "tests/support/TempFolder.h"
#include "tests/platform/PtyPair.h"

namespace {

// Opens a SerialLine on the slave end of a PtyPair and plays the other device through the master
// end: reading what the line wrote, writing what it should read, or closing to hang up. The pair
// is declared before the line, so the line is destroyed first and its far end outlives it unless a
// test closes the master itself.
TEST(SerialLine, OpensRawEightDataBitsTwoStopBitsAtEachRate) {
  PtyPair pty;
  ASSERT_FALSE(pty.slave().empty());
  const struct {
    int baud;
    speed_t speed;  // B0: no constant, checked through a successful open only
  } rates[] = {{115200, B115200}, {57600, B57600}, {19200, B19200},
               {9600, B9600},     {4800, B4800},   {14400, B0}};
  for (const auto& rate : rates) {
    SCOPED_TRACE(rate.baud);
    // A new line for each rate: the one before is destroyed at the end of its pass, and the next
    // Open works only if that gave the port back.
    SerialLine line;
    std::string error;
    ASSERT_TRUE(line.Open(pty.slave(), rate.baud, &error)) << error;
    // Terminal settings belong to the device and not to a descriptor, so a second descriptor sees
    // what Open has set. This plain open has to succeed while the line still holds the port.
    const int fd = open(pty.slave().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    termios tio{};
    ASSERT_EQ(tcgetattr(fd, &tio), 0);
    close(fd);
    EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_TRUE(tio.c_cflag & CSTOPB);
    EXPECT_FALSE(tio.c_cflag & PARENB);
    EXPECT_FALSE(tio.c_cflag & CRTSCTS);
    EXPECT_TRUE(tio.c_cflag & CLOCAL);
    EXPECT_FALSE(tio.c_iflag & (IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP));
    EXPECT_FALSE(tio.c_oflag & OPOST);
    EXPECT_FALSE(tio.c_lflag & (ECHO | ICANON | ISIG | IEXTEN));
    if (rate.speed != B0) {
      EXPECT_EQ(cfgetospeed(&tio), rate.speed);
    }
  }
}

TEST(SerialLine, MovesBinaryBytesUnchangedBothWays) {
  PtyPair pty;
  SerialLine line;
  ASSERT_TRUE(line.Open(pty.slave(), 115200));
  // CR, LF, XON, XOFF, 0x0B, 0x0C, 0xFF: a cooked line would translate or swallow these.
  const std::string bytes("\r\n\x11\x13\x0b\x0c\xff\x00\x7f", 9);
  // The size is 9 because the string was built with an explicit length; without it the text would
  // end at the NUL and lose the last two bytes.
  ASSERT_TRUE(line.Write(bytes.data(), bytes.size(), 1000));
  std::string got(bytes.size(), '\0');
  ASSERT_EQ(read(pty.master(), got.data(), got.size()), static_cast<ssize_t>(bytes.size()));
  EXPECT_EQ(got, bytes);

  ASSERT_EQ(write(pty.master(), bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  ASSERT_EQ(line.WaitReadable(1000), 1);
  EXPECT_EQ(line.BytesWaiting(), static_cast<long>(bytes.size()));
  std::string back(bytes.size(), '\0');
  EXPECT_EQ(line.Read(back.data(), back.size()), static_cast<long>(bytes.size()));
  EXPECT_EQ(back, bytes);
  // Read gives 0 when the line is up but has nothing waiting; -1 is kept for a line that has hung
  // up.
  EXPECT_EQ(line.Read(back.data(), back.size()), 0);
  EXPECT_EQ(line.WaitReadable(20), 0);
}

TEST(SerialLine, TakesThePortExclusivelyAndGivesItBack) {
  PtyPair pty;
  SerialLine first;
  SerialLine second;
  ASSERT_TRUE(first.Open(pty.slave(), 9600));
  std::string error;
  EXPECT_FALSE(second.Open(pty.slave(), 9600, &error));
  EXPECT_FALSE(error.empty());
  // An open line stays as it is when opened again.
  EXPECT_TRUE(first.Open(pty.slave(), 115200));
  // The second Open returned true without applying its 115200: the rate stays that of the first.
  EXPECT_EQ(first.Baud(), 9600);
  EXPECT_TRUE(first.Close());
  EXPECT_TRUE(second.Open(pty.slave(), 9600));
}

TEST(SerialLine, RefusesWhatIsNoSerialLine) {
  TempFolder folder;
  folder.Write("plain.txt", "x");
  PtyPair pty;
  const struct {
    std::string device;
    int baud;
  } cases[] = {{folder.File("missing"), 9600},
               {folder.File("plain.txt"), 9600},
               {"", 9600},
               {pty.slave(), 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.device + " " + std::to_string(c.baud));
    SerialLine line;
    EXPECT_FALSE(line.Open(c.device, c.baud));
    EXPECT_FALSE(line.IsOpen());
  }
  // A refused rate leaves the port free for the next try.
  SerialLine line;
  EXPECT_TRUE(line.Open(pty.slave(), 9600));
}

TEST(SerialLine, SeesAHangUpInsteadOfWaiting) {
  PtyPair pty;
  SerialLine line;
  ASSERT_TRUE(line.Open(pty.slave(), 115200));
  pty.CloseMaster();
  EXPECT_EQ(line.WaitReadable(2000), -1);
  EXPECT_EQ(line.BytesWaiting(), -1);
  char c = 0;
  EXPECT_EQ(line.Read(&c, 1), -1);
  EXPECT_FALSE(line.Write("x", 1, 1000));
  const auto start = SerialLine::Clock::now();
  EXPECT_FALSE(line.SleepWatching(2000));
  // Half of the requested 2000 ms is the limit, so a sleep that ran its full time before reporting
  // the hang-up would fail here.
  EXPECT_LT(SerialLine::Clock::now() - start, std::chrono::milliseconds(1000));
}

}  // namespace
