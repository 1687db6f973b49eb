// The device list editor's working copy of the machine list, its edit modes and its checks,
// free of any window so that tests drive it directly. The dialog shows what the model says and
// passes the operator's clicks and field texts in. Field texts are UTF-8; a name the operator did
// not change keeps its own bytes (lists of the earlier program hold GBK names).
#pragma once

#include <string>
#include <string_view>

#include "settings/AppGlobals.h"

// Program-wide state of the editor, kept from one run of the dialog to the next: the entry
// shown (-1 none) and the edit mode.
enum DeviceEditMode : int { kDeviceBrowse = 0, kDeviceModify = 1, kDeviceAdd = 2 };
extern int g_deviceEditIndex;
extern int g_deviceEditMode;

// Which of the editor's controls are enabled.
struct DeviceEditEnables {
  bool list = true, ok = false, cancel = true, modify = true, add = true, remove = true;
  bool save = false, fields = false;
};

// What the three fields show or hold: UTF-8 texts.
struct DeviceFields {
  std::string name, length, width;
};

// A device name for display: the bytes when they are valid UTF-8, else decoded from GBK.
std::string DeviceNameForDisplay(std::string_view bytes);

class DeviceListModel {
 public:
  // Copies g_devices; an entry index outside the list becomes -1.
  DeviceListModel();

  int count() const { return m_count; }
  const DeviceRecord& record(int index) const { return m_records[index]; }
  std::string displayName(int index) const { return DeviceNameForDisplay(m_records[index].name); }
  int currentIndex() const { return g_deviceEditIndex; }
  const DeviceEditEnables& enables() const { return m_enables; }
  // The fields of entry index ("%f" sizes), empty fields when there is no such entry.
  DeviceFields fieldsOf(int index) const;

  // List selection: the entry becomes the current one.
  void select(int index);
  // Modify: the current entry's fields become editable. False when there is no current entry.
  bool modify();
  // Add: fields for a new entry in `fields`; at 15 entries the operator is told the list is full
  // and false is returned.
  bool add(DeviceFields& fields);
  // Save of the edited fields in mode Modify or Add, with the checks in their order; a refusal
  // is told the operator and changes nothing. False when refused or not in an edit mode.
  bool save(const DeviceFields& fields);
  // Delete of the current entry after the operator's OK. False when nothing was deleted.
  bool remove();
  // OK: writes "deviceList.txt" in g_currentDir through a temporary file renamed over the old
  // one and then the table g_devices; on failure the operator is told, and the file and the table
  // are as they were.
  bool commit();
  // Cancel: the working copy is dropped; an entry index outside the real list becomes -1.
  void cancel();

  // The file text of the working copy: one "name,length,width;" line (six decimals) and CR LF
  // per entry, whatever the process locale.
  std::string fileBytes() const;

 private:
  DeviceRecord m_records[kMaxDevices];
  int m_count = 0;
  DeviceEditEnables m_enables;
};
