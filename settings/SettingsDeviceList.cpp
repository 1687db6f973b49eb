// The reader of the machine list "deviceList.txt": lines "name,length,width;" as the device
// editor writes them. Lines that would give an unusable machine are skipped rather than
// loaded, because a zero width would later divide the job into an endless number of pages.
#include <cmath>
#include <charconv>

#include "settings/Settings.h"
#include "platform/FileReplace.h"

DeviceRecord g_devices[kMaxDevices];
int g_deviceCount = 0;
std::atomic<int> g_deviceLengthUnits{60000}, g_deviceWidthUnits{48000};

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A machine size: a decimal number with blanks around it, positive, finite, at most
// kMaxDeviceSize and at least one plotter unit (0.025 mm), so its unit count is never 0.
bool ParseSize(std::string_view text, float& size) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '-') return false;
  float value = 0.0f;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return false;
  if (!std::isfinite(value) || value > kMaxDeviceSize) return false;
  if (static_cast<int>(static_cast<double>(value) / 0.025) < 1) return false;
  size = value;
  return true;
}

// Length of the valid UTF-8 sequence at s[i], 0 when there is none.
std::size_t Utf8Length(std::string_view s, std::size_t i) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  std::size_t n;
  unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    const unsigned char b = static_cast<unsigned char>(s[i + k]);
    if (b < (k == 1 ? lo : 0x80) || b > (k == 1 ? hi : 0xBF)) return 0;
  }
  return n;
}

}  // namespace

bool IsValidUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t n = Utf8Length(s, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string CutDeviceName(std::string_view name) {
  if (name.size() <= kDeviceNameBytes) return std::string(name);
  const bool utf8 = IsValidUtf8(name);
  std::size_t end = 0;
  for (std::size_t i = 0; i < name.size();) {
    // GBK: a lead byte 0x81..0xFE takes the byte after it along.
    const std::size_t n = utf8 ? Utf8Length(name, i)
                               : (static_cast<unsigned char>(name[i]) >= 0x81 && i + 1 < name.size() ? 2 : 1);
    if (i + n > kDeviceNameBytes) break;
    i += n;
    end = i;
  }
  return std::string(name.substr(0, end));
}

int ParseDeviceList(std::string_view bytes, DeviceRecord* records, int& namesCut) {
  namesCut = 0;
  int count = 0;
  std::size_t pos = 0;
  while (pos < bytes.size() && count < kMaxDevices) {
    std::size_t end = bytes.find('\n', pos);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(pos, end - pos);
    pos = end + 1;
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    const std::size_t semicolon = line.find(';');
    const std::size_t first = line.find(',');
    const std::size_t last = line.rfind(',');
    if (semicolon == std::string_view::npos || first == std::string_view::npos || first == last ||
        last > semicolon)
      continue;
    DeviceRecord record;
    if (!ParseSize(line.substr(first + 1, last - first - 1), record.length) ||
        !ParseSize(line.substr(last + 1, semicolon - last - 1), record.width))
      continue;
    const std::string_view name = line.substr(0, first);
    if (name.size() > kDeviceNameBytes) ++namesCut;
    record.name = CutDeviceName(name);
    records[count++] = std::move(record);
  }
  return count;
}

bool ReadDeviceList(int& namesCut) {
  namesCut = 0;
  g_deviceCount = 0;
  std::string bytes;
  if (!ReadFileBytes(InCurrentDir("deviceList.txt"), bytes)) return false;
  g_deviceCount = ParseDeviceList(bytes, g_devices, namesCut);
  return true;
}
