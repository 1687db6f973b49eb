// brelunsoft: the program's entry. The registration switches need no window system, so they run
// before the application object is made.
#include <QApplication>
#include <clocale>
#include <string>
#include <vector>

#include "app/AppStart.h"
#include "app/Application.h"
#include "app/Registration.h"
#include "settings/AppGlobals.h"

#include <filesystem>

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const StartArgs start = ScanCommandLine(args);
  if (start.action != StartAction::Run) {
    InitCurrentDir();
    std::error_code ec;
    std::string program = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    RegistrationPaths paths = DefaultRegistrationPaths(program, g_currentDir);
    paths.iconPng = ProgramIconPng();
    XdgRegistrar registrar(paths);
    return RunRegistrationSwitch(start, registrar);
  }

  QApplication qapp(argc, argv);
  // Qt takes the number format from the environment; the files this program writes never do.
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName(QStringLiteral("brelunsoft"));
  QApplication::setWindowIcon(CBrelunsoft1View::ProgramIcon());
  // Qt has removed its own options from argv.
  std::vector<std::string> rest;
  for (int i = 1; i < argc; ++i) rest.emplace_back(argv[i]);
  CBrelunsoft1App app;
  return app.Run(rest);
}
