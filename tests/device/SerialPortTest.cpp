// The serial port record and the backup files: the port code mapping, opening a code that points
// at a pseudo-terminal, and the backup file names.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "device/serial/SerialPort.h"
#include "device/serial/SerialSender.h"
#include "settings/AppGlobals.h"
#include "tests/platform/PtyPair.h"
#include "tests/support/TempFolder.h"

namespace {

// Codes count from 0 but the keys from 1, so code 1 reads ttycom2. An empty value falls back to
// /dev/ttyS plus the code, as code 5 shows; 6 and -1 have no device and give an empty path.
TEST(SerialPort, PortCodesNameTtySUnlessTheSettingsPointElsewhere) {
  TempFolder folder;
  g_currentDir = folder.path();
  // The carriage return after ttycom2 and the blanks round ttycom3 must not end up in the device
  // path.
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
  // The record that holds the port may open it again, but a second record is refused until the
  // first lets go.
  EXPECT_EQ(OpenSerialPortByName(port, 2, 115200), 1);
  SerialPortRecord other;
  EXPECT_EQ(OpenSerialPortByName(other, 2, 115200), 0);
  EXPECT_EQ(OpenSerialPortByName(other, 7, 115200), 0);
  FreeSerialPortRecord(port);
  EXPECT_FALSE(port.line.IsOpen());
}

TEST(SerialBackup, NamesKeepTheFormatAndNeverCollide) {
  // mktime takes these fields as local time, with months from 0 and years from 1900, so the
  // expected stamp is local time too.
  std::tm when{};
  when.tm_year = 2026 - 1900;
  when.tm_mon = 11;
  when.tm_mday = 31;
  when.tm_hour = 2;
  when.tm_min = 5;
  when.tm_sec = 9;
  when.tm_isdst = -1;
  const std::time_t t = std::mktime(&when);
  // The stem keeps at most six bytes, cut between characters: in the last case 1+3+3 is seven
  // bytes, so the cut falls back to four. A name without a dot is repeated after the stamp.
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
  // Dropping the four bytes of ".plt" puts the "_2" before the extension.
  if (a.substr(0, a.size() - 4) + "_2.plt" != b) {
    // The clock passed a second between the two: then both keep the plain format.
    EXPECT_NE(a, b);
  }
  // Reading both files back shows that the second write left the first one intact.
  EXPECT_EQ(folder.Read("back/" + a.substr(a.rfind('/') + 1)), "one");
  EXPECT_EQ(folder.Read("back/" + b.substr(b.rfind('/') + 1)), "two");
}

}  // namespace
