// Port codes to devices and the record's operations. The device of a code can be changed in
// "Para.ini" without rebuilding, because USB adapters get names like /dev/ttyUSB0 or
// /dev/serial/by-id/usb-..., not /dev/ttyS*.
#include "device/serial/SerialPort.h"

#include "settings/ParaFile.h"
#include "settings/ReportChannel.h"

void InitSerialPortRecord(SerialPortRecord& port) {
  port.line.Close();
  port.device.clear();
}

void FreeSerialPortRecord(SerialPortRecord& port) { InitSerialPortRecord(port); }

std::string SerialDevicePath(int portCode) {
  if (portCode < 0 || portCode > 5) return {};
  std::string path = ReadParaString("ttycom" + std::to_string(portCode + 1));
  // The settings file may have been edited on Windows: no CR or blanks around the path.
  const auto first = path.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "/dev/ttyS" + std::to_string(portCode);
  const auto last = path.find_last_not_of(" \t\r\n");
  return path.substr(first, last - first + 1);
}

int OpenSerialPortDevice(SerialPortRecord& port, const std::string& device, int baud) {
  if (port.line.IsOpen()) return 1;
  if (!port.line.Open(device, baud)) return 0;
  port.device = device;
  return 1;
}

int OpenSerialPortByName(SerialPortRecord& port, int portCode, int baud) {
  if (port.line.IsOpen()) return 1;
  const std::string device = SerialDevicePath(portCode);
  if (device.empty()) return 0;
  return OpenSerialPortDevice(port, device, baud);
}

bool WriteSerialPort(SerialPortRecord& port, const void* bytes, std::size_t count) {
  return port.line.Write(bytes, count, kSerialWriteTimeoutMs);
}

long ReadSerialPort(SerialPortRecord& port, void* buffer, std::size_t count) {
  return port.line.Read(buffer, count);
}

long SerialBytesWaiting(SerialPortRecord& port) { return port.line.BytesWaiting(); }

bool CloseSerialPort(SerialPortRecord& port) {
  const bool ok = port.line.Close();
  port.device.clear();
  return ok;
}

void CloseSerialAndNotify(SerialPortRecord& port) {
  if (!CloseSerialPort(port)) ViewStatus(6, 9);
}
