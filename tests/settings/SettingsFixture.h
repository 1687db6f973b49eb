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

// Switches the number format of the C library to a comma-decimal locale for one scope; false
// when the machine has none installed.
class CommaLocale {
 public:
  CommaLocale() {
    const char* old = std::setlocale(LC_ALL, nullptr);
    saved_ = old ? old : "C";
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
      if (std::setlocale(LC_ALL, name) != nullptr) {
        active_ = true;
        return;
      }
    }
  }
  ~CommaLocale() { std::setlocale(LC_ALL, saved_.c_str()); }
  bool active() const { return active_; }

 private:
  std::string saved_;
  bool active_ = false;
};
