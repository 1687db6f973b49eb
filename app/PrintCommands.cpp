// Joins the Print dispatch to the view: one PrintDispatch per view, a child of the view so it
// lives as long as the window; the view's timers serve its timer calls from any thread; the
// close function stops and waits for its threads while reports are still served.
#include "app/PrintCommands.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <memory>

#include "app/CommandRegistry.h"
#include "app/JobDispatch.h"
#include "app/MainFrame.h"
#include "app/MenuTables.h"
#include "app/PlotJob.h"
#include "app/PrintSettings.h"
#include "app/UiSinks.h"
#include "app/View.h"
#include "settings/AppGlobals.h"

namespace {

// The timers of one view for the dispatch. A call from a worker thread is carried over to the
// view's thread; once the view is gone such a call is dropped with it.
class PrintTimerHost : public ViewTimers {
 public:
  PrintTimerHost(CBrelunsoft1View& view, PrintDispatch& dispatch) : view_(view), dispatch_(dispatch) {}
  void SetTimer(int id, int periodMs) override {
    OnViewThread([this, id, periodMs] {
      view_.StartViewTimer(id, periodMs, false, [this, id] { dispatch_.OnTimer(id); });
    });
  }
  void KillTimer(int id) override {
    OnViewThread([this, id] { view_.KillViewTimer(id); });
  }

 private:
  template <typename F>
  void OnViewThread(F f) {
    if (QThread::currentThread() == view_.thread())
      f();
    else
      QMetaObject::invokeMethod(&view_, std::move(f), Qt::QueuedConnection);
  }
  CBrelunsoft1View& view_;
  PrintDispatch& dispatch_;
};

class PrintModule : public QObject {
 public:
  PrintModule(CommandContext& context)
      : QObject(&context.view),
        ui(&context.view),
        dispatch(context.doc, context.view.m_settings, &ui),
        timers(context.view, dispatch) {
    SetViewTimers(&timers);
  }
  ~PrintModule() override { Stop(); }
  // The close step: no worker outlives the view, and no timer call reaches it afterwards.
  void Stop() {
    dispatch.StopForClose();
    // The timer service goes with this view; another view's stays.
    ViewTimers* current = SetViewTimers(nullptr);
    if (current != &timers) SetViewTimers(current);
  }

  QtDocumentUi ui;
  PrintDispatch dispatch;
  PrintTimerHost timers;
};

constexpr const char* kModuleName = "brelun-print-commands";

}  // namespace

void RegisterPrintCommands(CommandContext& context) {
  auto* module = new PrintModule(context);
  module->setObjectName(kModuleName);
  PrintDispatch& dispatch = module->dispatch;
  CBrelunsoft1View& view = context.view;
  CMainFrame& frame = context.frame;
  CBrelunsoft1Doc& doc = context.doc;

  // A scan of automatic mode starts from an empty window.
  dispatch.onScanStart = [&view, &frame, &doc] {
    ClearJob(doc, view.ViewList());
    view.OnInitialUpdate();
    frame.OnJobChanged();
  };
  context.registry.Define(cmd::kFilePrint, [&dispatch] { dispatch.OnFilePrint(); });
  context.registry.Define(cmd::kOutputCircle, [&dispatch] { dispatch.OnOutputCircle(); },
                          [] { return CommandState{true, g_cycleOutput != 0}; });
  context.registry.Define(cmd::kOutputNormal, [&dispatch] { dispatch.OnOutputNormal(); },
                          [] { return CommandState{true, g_cycleOutput == 0}; });
  view.AddCloseStep(CloseStage::StopWorkers, [module] { module->Stop(); });
  if (g_autoSendMode) ArmAutoSendTimer(500);
}

PrintDispatch* ViewPrintDispatch(CBrelunsoft1View& view) {
  // PrintModule has no meta-object of its own: find it by its name.
  QObject* module = view.findChild<QObject*>(kModuleName, Qt::FindDirectChildrenOnly);
  return module ? &static_cast<PrintModule*>(module)->dispatch : nullptr;
}
