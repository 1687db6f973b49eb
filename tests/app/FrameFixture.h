// The main frame and view built offscreen for a test: a program folder of its own with the
// shipped "Para.ini", a scripted prompter, and fakes for the tray, the listeners and the
// settings save, so that a test starts nothing outside the process. Use it from app_ui_tests
// (QtTestMain.cpp makes the QApplication offscreen).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "app/TrayIcon.h"
#include "app/View.h"
#include "model/document/Document.h"
#include "settings/AppGlobals.h"
#include "tests/app/FakePrompter.h"
#include "tests/support/TempFolder.h"

// A tray that records what the view shows in it.
class FakeTray : public TrayIcon {
 public:
  explicit FakeTray(int* made = nullptr) {
    if (made) ++*made;
  }
  bool Available() const override { return available; }
  void Show(const std::string& t) override {
    shown = true;
    tip = t;
  }
  void SetTip(const std::string& t) override { tip = t; }
  void Hide() override { shown = false; }
  bool available = true;
  bool shown = false;
  std::string tip;
};

// What the fake services saw.
struct FakeServiceLog {
  int traysMade = 0;
  std::vector<int> listenersStarted;
  int sendingStops = 0;
  int listenerStops = 0;
  int settingsSaves = 0;
  std::vector<std::string> order;  // "stopSending", "stopListeners", "save", ...
};

inline ViewServices FakeViewServices(FakeServiceLog& log) {
  ViewServices s;
  s.makeTray = [&log] { return std::make_unique<FakeTray>(&log.traysMade); };
  s.startListener = [&log](int port) { log.listenersStarted.push_back(port); };
  s.stopSending = [&log] {
    ++log.sendingStops;
    log.order.push_back("stopSending");
  };
  s.stopListeners = [&log] {
    ++log.listenerStops;
    log.order.push_back("stopListeners");
  };
  s.saveSettings = [&log](const ViewSettings&) {
    ++log.settingsSaves;
    log.order.push_back("save");
    return true;
  };
  s.openRunLog = false;
  return s;
}

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder.path().empty());
    savedDir = g_currentDir;
    savedLanguage = g_language;
    g_currentDir = folder.path();
    std::filesystem::copy_file(std::string(BRELUN_SOURCE_DIR) + "/Para.ini", folder.File("Para.ini"));
  }
  void TearDown() override {
    frame.reset();
    doc.reset();
    g_currentDir = savedDir;
    g_language = savedLanguage;
    g_printState = 0;
  }
  // Builds the frame (and its view) and runs the first initial update, as the start does.
  CMainFrame& MakeFrame() {
    doc = std::make_unique<CBrelunsoft1Doc>();
    doc->m_openDelay = std::chrono::milliseconds(0);
    frame = std::make_unique<CMainFrame>(*doc, FakeViewServices(log));
    frame->resize(1000, 700);
    frame->View().OnInitialUpdate();
    return *frame;
  }
  CBrelunsoft1View& View() { return frame->View(); }
  FakeTray* Tray() { return static_cast<FakeTray*>(frame->View().Tray()); }

  TempFolder folder;
  FakePrompter prompter;
  FakeServiceLog log;
  std::unique_ptr<CBrelunsoft1Doc> doc;
  std::unique_ptr<CMainFrame> frame;
  std::string savedDir;
  int savedLanguage = 1;
};
