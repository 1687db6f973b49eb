// The application object CBrelunsoft1App: the start (switches, single instance, registration,
// recent files, the frame and view, the command-line file, the maximised window) and the end.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/QtPrompter.h"
#include "app/RecentFiles.h"
#include "app/View.h"

class CMainFrame;
class Registrar;
class SingleInstance;

struct AppServices {
  Registrar* registrar = nullptr;  // null: the desktop registration of this user
  ViewServices view;
  bool singleInstance = true;
  bool registerAtStart = true;
  bool installPrompter = true;
  bool show = true;                // show the window maximised
  std::string recentProfile;       // empty: $XDG_CONFIG_HOME/Brelunsoft V1.0/brelunsoft.ini
};

class CBrelunsoft1App {
 public:
  explicit CBrelunsoft1App(AppServices services = {});
  ~CBrelunsoft1App();

  // args without the program's name. False when the program ends without a window, with
  // exitCode set (a registration switch, or a file handed to the running program).
  bool InitInstance(const std::vector<std::string>& args, int& exitCode);
  // InitInstance, the event loop and ExitInstance.
  int Run(const std::vector<std::string>& args);
  int ExitInstance();

  CMainFrame* MainFrame() const { return frame_.get(); }
  CBrelunsoft1Doc* Document() const { return doc_.get(); }
  RecentFileList& RecentFiles() { return recent_; }

 private:
  AppServices services_;
  std::unique_ptr<Registrar> ownRegistrar_;
  std::unique_ptr<SingleInstance> instance_;
  std::unique_ptr<CBrelunsoft1Doc> doc_;
  std::unique_ptr<CMainFrame> frame_;
  RecentFileList recent_;
  QtPrompter prompter_;
  Prompter* previousPrompter_ = nullptr;
  bool prompterInstalled_ = false;
};

// The icon's PNG bytes (for the desktop registration); needs no window system.
std::string ProgramIconPng();
