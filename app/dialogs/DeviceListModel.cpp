// The device list editor's logic: the working copy, the modes Modify and Add, the checks of a
// save in their order, deletion, and the file written on OK. Refusals go to the operator through
// the prompter with the text table's messages.
#include "app/dialogs/DeviceListModel.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

#include "app/Prompter.h"
#include "platform/FileReplace.h"
#include "settings/Settings.h"
#include "settings/TextTable.h"

int g_deviceEditIndex = -1;
int g_deviceEditMode = kDeviceBrowse;

namespace {

// Texts of our own, where the table has none (index 0 English, 1 Chinese).
const char* const kNameSplitChar[2] = {"The device name must not contain ',' or ';'.",
                                       "设备名称不能包含“,”或“;”。"};
const char* const kListNotSaved[2] = {"The device list could not be saved to %s.",
                                      "设备列表无法保存到%s。"};

const char* OwnText(const char* const texts[2]) { return texts[g_language == 1 ? 1 : 0]; }

std::string WithNumber(std::string text, int value) {
  const std::size_t at = text.find("%d");
  if (at != std::string::npos) text.replace(at, 2, std::to_string(value));
  return text;
}

std::string WithText(std::string text, const std::string& value) {
  const std::size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, value);
  return text;
}

void Refuse(int group, int item) { PromptTable(group, item, PromptButtons::Ok, PromptIcon::Warning); }

// A size field read as the program always read it; "nan" and the like read as out of range.
bool SizeInRange(const std::string& text, float& size) {
  size = ParseLeadingFloat(text);
  return size >= 100.0f && size <= 10000.0f;
}

}  // namespace

std::string DeviceNameForDisplay(std::string_view bytes) {
  if (IsValidUtf8(bytes)) return std::string(bytes);
  std::string out;
  iconv_t cd = iconv_open("UTF-8", "GBK");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    // No GBK converter: keep the ASCII and mark the rest.
    for (char c : bytes) out += static_cast<unsigned char>(c) < 0x80 ? std::string(1, c) : std::string("\xEF\xBF\xBD");
    return out;
  }
  std::string in(bytes);
  char* inPtr = in.data();
  std::size_t inLeft = in.size();
  while (inLeft > 0) {
    char buffer[256];
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
    if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
      // A byte that is no GBK code: shown as the replacement character, then go on after it.
      out += "\xEF\xBF\xBD";
      ++inPtr;
      --inLeft;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(cd);
  return out;
}

DeviceListModel::DeviceListModel() {
  m_count = std::clamp(g_deviceCount, 0, kMaxDevices);
  for (int i = 0; i < m_count; ++i) m_records[i] = g_devices[i];
  if (g_deviceEditIndex < 0 || g_deviceEditIndex >= m_count) g_deviceEditIndex = -1;
}

DeviceFields DeviceListModel::fieldsOf(int index) const {
  if (index < 0 || index >= m_count) return {};
  const DeviceRecord& r = m_records[index];
  return {displayName(index), FormatFixed6(r.length), FormatFixed6(r.width)};
}

void DeviceListModel::select(int index) {
  if (index >= 0 && index < m_count) g_deviceEditIndex = index;
}

bool DeviceListModel::modify() {
  if (g_deviceEditIndex < 0 || g_deviceEditIndex >= m_count) return false;
  g_deviceEditMode = kDeviceModify;
  m_enables.list = m_enables.ok = m_enables.add = m_enables.remove = false;
  m_enables.save = m_enables.fields = true;
  return true;
}

bool DeviceListModel::add(DeviceFields& fields) {
  if (m_count >= kMaxDevices) {
    PromptText(WithNumber(GetUIText(4, 1), kMaxDevices), PromptButtons::Ok, PromptIcon::Warning);
    return false;
  }
  g_deviceEditMode = kDeviceAdd;
  m_enables.list = m_enables.modify = m_enables.remove = m_enables.add = m_enables.ok = false;
  m_enables.save = m_enables.fields = true;
  fields = {GetUIText(4, 0), "1000.0", "1000.0"};
  return true;
}

bool DeviceListModel::save(const DeviceFields& fields) {
  const int mode = g_deviceEditMode;
  if (mode != kDeviceModify && mode != kDeviceAdd) return false;
  const int current = g_deviceEditIndex;
  if (mode == kDeviceModify && (current < 0 || current >= m_count)) return false;

  // A name the operator left as it was shown keeps its own bytes.
  std::string name = fields.name;
  if (mode == kDeviceModify && fields.name == displayName(current)) name = m_records[current].name;

  if (name.size() >= kDeviceNameBytes) return Refuse(4, 4), false;
  float length = 0.0f, width = 0.0f;
  if (fields.length.empty()) return Refuse(4, 5), false;
  if (!SizeInRange(fields.length, length)) return Refuse(4, 6), false;
  if (fields.width.empty()) return Refuse(4, 7), false;
  if (!SizeInRange(fields.width, width)) return Refuse(4, 8), false;
  if (name.empty()) return Refuse(4, 9), false;
  // The list file splits its lines at these.
  if (name.find_first_of(",;") != std::string::npos) {
    PromptText(OwnText(kNameSplitChar), PromptButtons::Ok, PromptIcon::Warning);
    return false;
  }
  // Names that differ only in letter case are different machines; the same bytes are not.
  for (int i = 0; i < m_count; ++i) {
    if (mode == kDeviceModify && i == current) continue;
    if (m_records[i].name == name) return Refuse(4, 10), false;
  }

  if (mode == kDeviceModify) {
    m_records[current] = {name, length, width};
    m_enables.remove = m_enables.add = true;
  } else {
    m_records[m_count] = {name, length, width};
    g_deviceEditIndex = m_count;
    ++m_count;
    m_enables.modify = m_enables.remove = m_enables.add = true;
  }
  m_enables.list = true;
  m_enables.save = false;
  m_enables.ok = true;
  m_enables.fields = false;
  g_deviceEditMode = kDeviceBrowse;
  return true;
}

bool DeviceListModel::remove() {
  const int current = g_deviceEditIndex;
  if (current < 0 || current >= m_count) return false;
  const std::string question = GetUIText(4, 2) + displayName(current) + GetUIText(4, 3);
  if (PromptText(question, PromptButtons::OkCancel, PromptIcon::Question) != PromptAnswer::Ok) return false;
  for (int i = current; i + 1 < m_count; ++i) m_records[i] = m_records[i + 1];
  --m_count;
  m_records[m_count] = {};
  g_deviceEditIndex = m_count > 0 ? 0 : -1;
  m_enables.ok = true;
  return true;
}

std::string DeviceListModel::fileBytes() const {
  std::string bytes;
  for (int i = 0; i < m_count; ++i) {
    const DeviceRecord& r = m_records[i];
    bytes += r.name + "," + FormatFixed6(r.length) + "," + FormatFixed6(r.width) + ";\r\n";
  }
  return bytes;
}

bool DeviceListModel::commit() {
  // Written where the settings load reads it, so the saved list is the one the next start uses.
  const std::string path = InCurrentDir("deviceList.txt");
  if (!WriteFileAtomically(path, "deviceList1.txt", fileBytes())) {
    PromptText(WithText(OwnText(kListNotSaved), path), PromptButtons::Ok, PromptIcon::Error);
    return false;
  }
  g_deviceCount = m_count;
  for (int i = 0; i < kMaxDevices; ++i) g_devices[i] = i < m_count ? m_records[i] : DeviceRecord{};
  return true;
}

void DeviceListModel::cancel() {
  if (g_deviceEditIndex < 0 || g_deviceEditIndex >= g_deviceCount) g_deviceEditIndex = -1;
}
