// Start-up in the order the program always had: switches, the profile's recent files, the
// registration of the file type, the frame and view, the command-line file, the window.
#include "app/Application.h"

#include <QApplication>
#include <QBuffer>
#include <QGuiApplication>
#include <QScreen>

#include "app/MainFrame.h"
#include "app/Registration.h"
#include "app/RunLog.h"
#include "app/SingleInstance.h"
#include "settings/AppGlobals.h"

// Encodes the 64-pixel icon in memory: the buffer writes straight into bytes, which therefore must
// outlive it.
std::string ProgramIconPng() {
  QImage image = CBrelunsoft1View::ProgramIconImage(64);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes.toStdString();
}

// services_ is declared before recent_, so it already holds the moved value when recentProfile is
// read.
CBrelunsoft1App::CBrelunsoft1App(AppServices services)
    : services_(std::move(services)),
      recent_(services_.recentProfile.empty() ? RecentFileList::DefaultProfilePath() : services_.recentProfile) {}

// The frame goes first, while the document, the recent list and the prompter it was given still
// exist; by declaration order alone, the last two would be destroyed before it. The earlier
// prompter is then put back before prompter_ disappears.
CBrelunsoft1App::~CBrelunsoft1App() {
  frame_.reset();
  if (prompterInstalled_) SetPrompter(previousPrompter_);
}

bool CBrelunsoft1App::InitInstance(const std::vector<std::string>& args, int& exitCode) {
  exitCode = 0;
  const StartArgs start = ScanCommandLine(args);
  // Must precede the registration paths and the instance name, which are both built from
  // g_currentDir.
  InitCurrentDir();
  Registrar* registrar = services_.registrar;
  if (!registrar) {
    RegistrationPaths paths = DefaultRegistrationPaths(QCoreApplication::applicationFilePath().toStdString(), g_currentDir);
    paths.iconPng = ProgramIconPng();
    ownRegistrar_ = std::make_unique<XdgRegistrar>(paths);
    registrar = ownRegistrar_.get();
  }
  // A switch yields 0 or 1 and ends the start here; -1 means go on.
  if (int code = RunRegistrationSwitch(start, *registrar); code >= 0) {
    exitCode = code;
    return false;
  }

  if (services_.singleInstance) {
    instance_ = std::make_unique<SingleInstance>(SingleInstanceName(g_currentDir));
    // On a successful hand-over this process ends with exitCode still 0, before any document or
    // window is built.
    if (instance_->HandOver(start.file)) {
      instance_.reset();
      return false;
    }
  }
  // The result is not looked at, so a failed registration does not stop the start.
  if (services_.registerAtStart) registrar->Register();
  recent_.Load();

  if (services_.installPrompter) {
    previousPrompter_ = SetPrompter(&prompter_);
    prompterInstalled_ = true;
  }
  doc_ = std::make_unique<CBrelunsoft1Doc>();
  frame_ = std::make_unique<CMainFrame>(*doc_, services_.view);
  prompter_.SetParent(frame_.get());
  // The program ends with its window, even one hidden to the tray.
  frame_->SetClosedListener([] { QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection); });
  CBrelunsoft1View& view = frame_->View();
  view.SetRecentFiles(&recent_);
  frame_->RefreshRecentMenu();
  view.OnInitialUpdate();

  if (instance_) {
    // Set up only once the frame exists. An empty file name just brings the window forward.
    instance_->Serve([this](const std::string& file) {
      CMainFrame* frame = frame_.get();
      if (!frame) return;
      if (!file.empty()) frame->View().OpenPlotFile(file);
      // A window that is already visible keeps its size.
      if (frame->isHidden() || frame->isMinimized()) frame->showMaximized();
      frame->raise();
      frame->activateWindow();
    });
  }

  // A file that does not open leaves the window in the closed state.
  if (!start.file.empty()) view.OpenPlotFile(start.file, false);

  if (services_.show) {
    if (QScreen* screen = QGuiApplication::primaryScreen()) frame_->setGeometry(screen->availableGeometry());
    frame_->showMaximized();
  }
  // Keys (Escape, Ctrl+Z, the arrows) go to the drawing.
  view.setFocus();
  return true;
}

// When InitInstance returns false, neither the event loop nor ExitInstance runs.
int CBrelunsoft1App::Run(const std::vector<std::string>& args) {
  int exitCode = 0;
  if (!InitInstance(args, exitCode)) return exitCode;
  QApplication::exec();
  return ExitInstance();
}

// The frame test allows a call without a built window. The run log closes last, after the view and
// the instance object.
int CBrelunsoft1App::ExitInstance() {
  if (frame_) frame_->View().Close();
  instance_.reset();
  CloseRunLog();
  return 0;
}
