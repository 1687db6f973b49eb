// The report, message and document channels of the view.
#include "app/UiSinks.h"

#include <QApplication>
#include <QFileDialog>
#include <QThread>

#include "app/FileFilters.h"
#include "app/Prompter.h"
#include "app/WorkerMessages.h"
#include "app/dialogs/DialogSupport.h"

// Carries reports, messages and document requests to the window. Notify only posts RunPending to
// the context's thread, while ShowMessage compares the calling thread with the one recorded at
// construction and either prompts at once or hands the text on.
ViewReportSink::ViewReportSink(QObject* context, std::function<void(int, int)> handle)
    : context_(context), handle_(std::move(handle)) {}

void ViewReportSink::Notify() {
  // Queued: runs on the context's thread; dropped with the context if it is gone.
  QMetaObject::invokeMethod(context_, [this] { RunPending(); }, Qt::QueuedConnection);
}

// Must be built on the user-interface thread, since the constructing thread is taken to be that
// one.
UiMessageSink::UiMessageSink() : uiThread_(QThread::currentThreadId()) {}

void UiMessageSink::ShowMessage(int group, int item, const std::string& text) {
  if (QThread::currentThreadId() == uiThread_) {
    PromptRequest r;
    r.text = text;
    r.group = group;
    r.item = item;
    Prompt(r);
    return;
  }
  ReportMessageFromWorker(text);
}

// Qt stacks override cursors, so each begin needs its matching end.
void QtDocumentUi::BeginWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
void QtDocumentUi::EndWaitCursor() { QApplication::restoreOverrideCursor(); }

bool QtDocumentUi::AskSavePath(const std::string& title, const std::string& filter,
                               const std::string& defaultName, std::string& path) {
  QString chosen = QFileDialog::getSaveFileName(parent_, Utf8(title), Utf8(defaultName),
                                                Utf8(QtFileFilter(filter)));
  // A cancelled dialog gives an empty name; path then keeps its old value.
  if (chosen.isEmpty()) return false;
  path = ToUtf8(chosen);
  return true;
}
