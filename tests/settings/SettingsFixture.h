// A folder of its own as the program's folder for each settings test, a message recorder, and
// the program-wide settings put back to their start values so that tests do not see each other.
#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <utility>
#include <vector>

#include "settings/AppGlobals.h"
#include "settings/Messages.h"
#include "tests/support/CommaLocale.h"
#include "tests/support/RecordingMessages.h"
#include "tests/support/TempFolder.h"

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder.path().empty());
    savedDir = g_currentDir;
    g_currentDir = folder.path();
    g_deviceType = 0;
    g_language = 1;
  }
  void TearDown() override {
    g_currentDir = savedDir;
    g_deviceType = 0;
    g_language = 1;
  }
  void WritePara(const std::string& text) const { folder.Write("Para.ini", text); }
  std::string ReadPara() const { return folder.Read("Para.ini"); }

  TempFolder folder;
  RecordingMessages sink;
  std::string savedDir;
};
