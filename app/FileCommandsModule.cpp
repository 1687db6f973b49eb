// The frame's side of the file commands: the host that gives FileCommands the view's job, the
// file dialogs and the automatic-mode timer, and the commands' definitions with their rules.
#include "app/FileCommandsModule.h"

#include <QFileDialog>
#include <memory>

#include "app/CommandModules.h"
#include "app/EditSession.h"
#include "app/FileCommands.h"
#include "app/FileFilters.h"
#include "app/MainFrame.h"
#include "app/MenuTables.h"
#include "app/PlotJob.h"
#include "app/PrintSettings.h"
#include "app/SettingsCommands.h"
#include "app/View.h"
#include "app/dialogs/DialogSupport.h"
#include "model/document/DocGlobals.h"

namespace {

bool QtOpenDialog(QWidget* parent, const std::string& filter, std::string& path) {
  const QString chosen = QFileDialog::getOpenFileName(parent, QString(), QString(), Utf8(QtFileFilter(filter)));
  if (chosen.isEmpty()) return false;
  path = ToUtf8(chosen);
  return true;
}

// Cancel returns false and leaves `path` as it was. `defaultName` is Qt's starting path:
// FileSave's folder and name open beside the drawing, the bare name from SavePrintedFile in the
// working directory.
bool QtSaveDialog(QWidget* parent, const std::string& title, const std::string& filter, const std::string& defaultName,
                  std::string& path) {
  const QString chosen =
      QFileDialog::getSaveFileName(parent, Utf8(title), Utf8(defaultName), Utf8(QtFileFilter(filter)));
  if (chosen.isEmpty()) return false;
  path = ToUtf8(chosen);
  return true;
}

class ViewFileHost : public FileCommandHost {
 public:
  ViewFileHost(CMainFrame& frame, CBrelunsoft1View& view) : frame_(frame), view_(view) {}

  CBrelunsoft1Doc& Document() override { return *view_.GetDocument(); }
  bool ViewEdited() const override { return g_viewEdited != 0; }
  void SetViewEdited(bool edited) override { g_viewEdited = edited ? 1 : 0; }
  bool AutoTimerRunning() const override { return g_autoSendTimerOn != 0; }
  void StopAutoTimer() override { KillAutoSendTimer(); }
  void StartAutoTimer(int intervalMs) override { ArmAutoSendTimer(intervalMs); }
  bool AskOpenPath(const std::string& filter, std::string& path) override {
    // The dialogs are looked up on each call, so a replacement made after RegisterFileCommands
    // still takes effect.
    return FileCommandDialogs().open(&frame_, filter, path);
  }
  bool AskSavePath(const std::string& title, const std::string& filter, const std::string& defaultName,
                   std::string& path) override {
    return FileCommandDialogs().save(&frame_, title, filter, defaultName, path);
  }
  bool OpenPlotFile(const std::string& path) override { return view_.OpenPlotFile(path, false); }
  void CloseJob() override {
    // FileClose asks the save question before this call and clears the edit flags after it. The
    // job is emptied and the contour flags, which are globals outside the document, are zeroed
    // before the view and then the frame are told, so neither works from the old job's values.
    ClearJob(Document(), view_.ViewList());
    g_outerContourCut = 0;
    g_outerContourPen = 0;
    view_.OnInitialUpdate();
    frame_.OnJobChanged();
  }
  void SetTitle(const std::string& title) override {
    g_title = title;
    frame_.ShowTitle();
  }

 private:
  CMainFrame& frame_;
  CBrelunsoft1View& view_;
};

}  // namespace

FileDialogs& FileCommandDialogs() {
  static FileDialogs dialogs{QtOpenDialog, QtSaveDialog};
  return dialogs;
}

void RegisterFileCommands(CommandContext& c) {
  auto host = std::make_shared<ViewFileHost>(c.frame, c.view);
  // FileCommands keeps only a reference to its host, so the deleter holds a share of it: the host
  // lives until the last handler holding `commands` is gone, and is released after the delete.
  auto commands = std::shared_ptr<FileCommands>(new FileCommands(*host), [host](FileCommands* p) { delete p; });
  CBrelunsoft1Doc& doc = c.doc;
  // m_fileLoaded is read when the state is asked for, not at registration, so `doc` must outlive
  // these rules.
  const auto rule = [&doc](int id) {
    return [&doc, id] { return JobCommandState(id, CurrentJobState(doc.m_fileLoaded)); };
  };

  // FileOpen does not come this way: its dialog can still be cancelled after a No, so it calls
  // AskSave and clears the flags later.
  c.view.SetConfirmDiscard([commands] { return commands->ConfirmDiscard(); });
  c.registry.Define(cmd::kFileOpen, [commands] { commands->FileOpen(); }, rule(cmd::kFileOpen));
  c.registry.Define(cmd::kFileClose, [commands] { commands->FileClose(); }, rule(cmd::kFileClose));
  c.registry.Define(cmd::kFileSave, [commands] { commands->FileSave(); }, rule(cmd::kFileSave));
  c.registry.Define(cmd::kFileSavePlt, [commands] { commands->FileSaveAs(); }, rule(cmd::kFileSavePlt));
  c.registry.Define(cmd::kFileSavePrinted, [commands] { commands->SavePrintedFile(); },
                    rule(cmd::kFileSavePrinted));
  c.registry.SetGate(JobGateAllows);
}
