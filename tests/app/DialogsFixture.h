// The dialogs' tests: a folder of their own as the program's folder holding the shipped
// "Para.ini", the settings loaded from it, a scripted prompter, and a lookup of controls by id.
#pragma once

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/dialogs/DeviceListModel.h"
#include "settings/AppGlobals.h"
#include "settings/Settings.h"
#include "tests/app/FakePrompter.h"
#include "tests/support/TempFolder.h"

template <class T = QWidget>
T* Ctl(const QWidget* owner, int id) {
  return owner ? owner->findChild<T*>(QStringLiteral("c%1").arg(id)) : nullptr;
}

inline std::string ShippedPara() {
  std::ifstream in(std::string(BRELUN_SOURCE_DIR) + "/Para.ini", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class DialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder.path().empty());
    savedDir = g_currentDir;
    savedLanguage = g_language;
    g_currentDir = folder.path();
    folder.Write("Para.ini", ShippedPara());
    g_deviceType = 0;
    LoadSettings(view);
    g_deviceEditIndex = -1;
    g_deviceEditMode = kDeviceBrowse;
  }
  void TearDown() override {
    g_currentDir = savedDir;
    g_language = savedLanguage;
    g_deviceType = 0;
  }
  // Replaces the machine list in memory.
  static void SetDevices(std::initializer_list<DeviceRecord> records) {
    g_deviceCount = 0;
    for (const DeviceRecord& r : records) g_devices[g_deviceCount++] = r;
  }
  std::string ReadPara() const { return folder.Read("Para.ini"); }
  std::string Prompted(std::size_t i) const { return i < prompter.asked.size() ? prompter.asked[i].text : "<none>"; }

  TempFolder folder;
  FakePrompter prompter;
  ViewSettings view;
  std::string savedDir;
  int savedLanguage = 0;
};

// The same tests in both interface languages.
class DialogsLanguageTest : public DialogsTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    DialogsTest::SetUp();
    g_language = GetParam();
  }
};
