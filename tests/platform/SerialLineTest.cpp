// The serial line and the port record: raw 8N2 settings and baud rates on a pseudo-terminal,
// exclusive opening, hang-up detection, the port code mapping and the backup file names.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <ctime>
#include <string>

#include "app/AppGlobals.h"
#include "app/SerialPort.h"
#include "app/SerialSender.h"
#include "platform/SerialLine.h"
#include "tests/support/TempFolder.h"

namespace {

// A pseudo-terminal pair of the test's own: the master plays the far end.
class PtyPair {
 public:
  PtyPair() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0) slave_ = ptsname(master_);
  }
  ~PtyPair() { CloseMaster(); }
  void CloseMaster() {
    if (master_ >= 0) close(master_);
    master_ = -1;
  }
  int master() const { return master_; }
  const std::string& slave() const { return slave_; }

 private:
  int master_ = -1;
  std::string slave_;
};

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
    SerialLine line;
    std::string error;
    ASSERT_TRUE(line.Open(pty.slave(), rate.baud, &error)) << error;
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
  EXPECT_LT(SerialLine::Clock::now() - start, std::chrono::milliseconds(1000));
}

TEST(SerialPort, PortCodesNameTtySUnlessTheSettingsPointElsewhere) {
  TempFolder folder;
  g_currentDir = folder.path();
  folder.Write("Para.ini",
               "outputport=SERIAL\nttycom1=\nttycom2=/dev/serial/by-id/usb-FTDI_A1-if00-port0\r\n"
               "ttycom3= /dev/ttyUSB0 \nttycom4=\nttycom5=\nttycom6=\n");
  const struct {
    int code;
    std::string device;
  } cases[] = {{0, "/dev/ttyS0"},
               {1, "/dev/serial/by-id/usb-FTDI_A1-if00-port0"},
               {2, "/dev/ttyUSB0"},
               {5, "/dev/ttyS5"},
               {6, ""},
               {-1, ""}};
  for (const auto& c : cases) EXPECT_EQ(SerialDevicePath(c.code), c.device) << c.code;
}

TEST(SerialPort, OpensACodeThatPointsAtAPseudoTerminal) {
  TempFolder folder;
  g_currentDir = folder.path();
  PtyPair pty;
  folder.Write("Para.ini", "ttycom1=\nttycom2=\nttycom3=" + pty.slave() + "\n");
  SerialPortRecord port;
  InitSerialPortRecord(port);
  EXPECT_EQ(OpenSerialPortByName(port, 2, 115200), 1);
  EXPECT_EQ(port.device, pty.slave());
  EXPECT_EQ(OpenSerialPortByName(port, 2, 115200), 1);
  SerialPortRecord other;
  EXPECT_EQ(OpenSerialPortByName(other, 2, 115200), 0);
  EXPECT_EQ(OpenSerialPortByName(other, 7, 115200), 0);
  FreeSerialPortRecord(port);
  EXPECT_FALSE(port.line.IsOpen());
}

TEST(SerialBackup, NamesKeepTheFormatAndNeverCollide) {
  std::tm when{};
  when.tm_year = 2026 - 1900;
  when.tm_mon = 11;
  when.tm_mday = 31;
  when.tm_hour = 2;
  when.tm_min = 5;
  when.tm_sec = 9;
  when.tm_isdst = -1;
  const std::time_t t = std::mktime(&when);
  const struct {
    std::string job;
    std::string name;
  } cases[] = {{"/x/temp.plt", "temp_20261231020509.plt"},
               {"/x/longjobname.hp2", "longjo_20261231020509.hp2"},
               {"/x/ab", "ab_20261231020509ab"},
               // Six bytes would end inside the third character: the cut goes before it.
               {"/x/\xe5\x9b\xbe\xe6\xa0\xb7\xe4\xb8\x80.plt",
                "\xe5\x9b\xbe\xe6\xa0\xb7_20261231020509.plt"},
               {"/x/a\xe5\x9b\xbe\xe6\xa0\xb7.plt", "a\xe5\x9b\xbe_20261231020509.plt"}};
  for (const auto& c : cases) EXPECT_EQ(SerialBackupName(c.job, t), c.name) << c.job;

  TempFolder folder;
  const std::string a = WriteSerialBackup(folder.File("back"), "/x/temp.plt", "one", 3);
  const std::string b = WriteSerialBackup(folder.File("back"), "/x/temp.plt", "two", 3);
  ASSERT_FALSE(a.empty());
  ASSERT_FALSE(b.empty());
  if (a.substr(0, a.size() - 4) + "_2.plt" != b) {
    // The clock passed a second between the two: then both keep the plain format.
    EXPECT_NE(a, b);
  }
  EXPECT_EQ(folder.Read("back/" + a.substr(a.rfind('/') + 1)), "one");
  EXPECT_EQ(folder.Read("back/" + b.substr(b.rfind('/') + 1)), "two");
}

}  // namespace
