// The serial port record of the program: the port codes COM1..COM6 mapped to devices, opening
// with the machine's fixed line settings, and the byte operations the job protocol uses. Thin
// over platform/SerialLine, so the protocol code reads like the machine's handbook.
#pragma once

#include <cstddef>
#include <string>

#include "platform/SerialLine.h"

// Time-out of one write: the line must take bytes again within this time.
constexpr int kSerialWriteTimeoutMs = 5000;

struct SerialPortRecord {
  SerialLine line;
  std::string device;  // the device the port was opened on, for messages
};

// A record that holds no open port.
void InitSerialPortRecord(SerialPortRecord& port);
// Closes the port, if open, without a message.
void FreeSerialPortRecord(SerialPortRecord& port);

// The device of a port code: 0..5 (COM1..COM6) are /dev/ttyS0..5 unless the settings key
// "ttycom1".."ttycom6" holds a device path (a USB adapter, /dev/serial/by-id/...). The empty
// text for any other code.
std::string SerialDevicePath(int portCode);
// 1 when the port is open (also when it already was), 0 otherwise. The caller reports.
int OpenSerialPortByName(SerialPortRecord& port, int portCode, int baud);
// Opens a device path directly, as OpenSerialPortByName does after the mapping.
int OpenSerialPortDevice(SerialPortRecord& port, const std::string& device, int baud);

// All bytes or false (port failed, or no progress for kSerialWriteTimeoutMs).
bool WriteSerialPort(SerialPortRecord& port, const void* bytes, std::size_t count);
// What is waiting, at most count bytes: the count read, -1 when the port failed.
long ReadSerialPort(SerialPortRecord& port, void* buffer, std::size_t count);
// Bytes in the input queue, -1 when the port failed.
long SerialBytesWaiting(SerialPortRecord& port);
bool CloseSerialPort(SerialPortRecord& port);
// Closes the port; a failure is reported to the view as (6, 9).
void CloseSerialAndNotify(SerialPortRecord& port);
